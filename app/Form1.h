#pragma once
// app/: mpremark-gui, the window program. One small fixed window, TForm1,
// asks for a fragment and the kinds of object to leave alone, runs one pass
// of the line transforms on a file the user picks, and closes when the pass
// is done. A file error is shown in a message box and the window stays open.

#include "Passes.h"

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QPushButton;

// The main window. Its controls are public so that tests can read and drive
// them; the window has no state beyond what they hold.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QPushButton* const Button1;    // comment out
    QFileDialog* const OpenDialog1;
    QPushButton* const Button2;    // uncomment
    QGroupBox* const GroupBox1;
    QCheckBox* const CheckBox3;    // skip polygons; a child of the window
    QCheckBox* const CheckBox1;    // skip point objects
    QCheckBox* const CheckBox2;    // skip polylines
    QComboBox* const ComboBox1;    // the fragment

protected:
    // Asks for the map file; nothing when the user cancels. The window's only
    // seam: tests replace it so that they need not drive a real dialog.
    virtual std::optional<QString> ChooseFile();

private:
    using TPass = void (*)(const std::string&, const mpremark::TScanSettings&,
                           const mpremark::TPassOptions&);

    void Button1Click();
    void Button2Click();

    // Asks for a file, runs the pass on it and closes the window; on an error
    // shows it and leaves everything as it was.
    void RunPass(TPass pass);
    mpremark::TScanSettings ScanSettings() const;
    void ShowError(const QString& text);
};
