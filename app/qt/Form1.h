#pragma once
// app/qt/: the window of mpremark-gui in Qt 6 Widgets, built from the
// window's shared layout (app/FormLayout.h); what its buttons do is shared
// too (app/FormPass.h).

#include "FormPass.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QKeyEvent;
class QPushButton;

// The main window. Its controls are public so that tests can read and drive
// them; the window has no state beyond what they hold. Each control's object
// name is its name in the window's layout ("Button1", "CheckBox3"...).
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QPushButton* const CommentOutButton;
    QFileDialog* const OpenDialog;
    QPushButton* const UncommentButton;
    QGroupBox* const SkipGroup;
    QCheckBox* const SkipPolygonBox;  // a child of the window, not of SkipGroup
    QCheckBox* const SkipPoiBox;
    QCheckBox* const SkipPolylineBox;
    QComboBox* const FragmentBox;

protected:
    // Asks for the map file; nothing when the user cancels. The window's only
    // seam: tests replace it so that they need not drive a real dialog.
    virtual std::optional<QString> ChooseFile();
    // Enter, of the main keys or the keypad's, presses the focused button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CommentOutButtonClick();
    void UncommentButtonClick();

    // Asks for a file and runs the pass on it. When lines moved, closes the
    // window; when none did, or on an error, says so and leaves everything
    // as it was.
    void RunPass(mpremark::TPass pass);
    mpremark::TFormControls Controls() const;
    void ShowMessage(QMessageBox::Icon icon, const QString& text);
};
