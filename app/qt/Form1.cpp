#include "Form1.h"

#include "FormLayout.h"
#include "ProgramIcon.h"
#include "QtApplicationTitle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <string>

namespace {

using mpremark::FormControl;
using mpremark::TControlLayout;

// A fixed frame with a title bar, a system menu, minimise and close buttons,
// and no maximise button.
constexpr Qt::WindowFlags FormFlags =
    Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

QString TextOf(const TControlLayout& control)
{
    return QString::fromUtf8(control.Text);
}

// A control of the layout, made with its parent, name, place and caption.
// Places are at 96 dpi; Qt scales them on screens of other densities.
template <class TWidget>
TWidget* Made(const char* name, QWidget* form)
{
    const TControlLayout& control = FormControl(name);
    QWidget* parent = std::string(control.Parent) == mpremark::FormLayout().front().Name
                          ? form
                          : form->findChild<QWidget*>(QString::fromUtf8(control.Parent));
    auto* widget = new TWidget(parent);
    widget->setObjectName(QString::fromUtf8(control.Name));
    widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
    return widget;
}

template <class TWidget>
TWidget* MadeWithText(const char* name, QWidget* form)
{
    TWidget* widget = Made<TWidget>(name, form);
    widget->setText(TextOf(FormControl(name)));
    return widget;
}

QCheckBox* MadeCheckBox(const char* name, QWidget* form)
{
    QCheckBox* box = MadeWithText<QCheckBox>(name, form);
    box->setChecked(FormControl(name).Checked);
    return box;
}

QGroupBox* MadeGroupBox(const char* name, QWidget* form)
{
    QGroupBox* group = Made<QGroupBox>(name, form);
    group->setTitle(TextOf(FormControl(name)));
    return group;
}

}  // namespace

// The members are made in the order they are declared; each parent comes
// before its children there.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, FormFlags),
      CommentOutButton(MadeWithText<QPushButton>("Button1", this)),
      OpenDialog(new QFileDialog(this)),
      UncommentButton(MadeWithText<QPushButton>("Button2", this)),
      SkipGroup(MadeGroupBox("GroupBox1", this)),
      SkipPolygonBox(MadeCheckBox("CheckBox3", this)),
      SkipPoiBox(MadeCheckBox("CheckBox1", this)),
      SkipPolylineBox(MadeCheckBox("CheckBox2", this)),
      FragmentBox(Made<QComboBox>("ComboBox1", this))
{
    const TControlLayout& form = mpremark::FormLayout().front();
    setObjectName(QString::fromUtf8(form.Name));
    setWindowTitle(TextOf(form));
    setWindowIcon(ProgramIcon());
    setFont(QFont(QString::fromUtf8(mpremark::FormFontFamily), mpremark::FormFontPoints));
    setFixedSize(form.Width, form.Height);

    connect(CommentOutButton, &QPushButton::clicked, this, &TForm1::CommentOutButtonClick);
    connect(UncommentButton, &QPushButton::clicked, this, &TForm1::UncommentButtonClick);

    // Any name is accepted, of a file that exists or not; no filter, and the
    // title is the dialog's own.
    OpenDialog->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::AnyFile);

    // Drawn over the group box, whose area it lies in.
    SkipPolygonBox->raise();

    // The list only suggests: a typed fragment is used as it is and is not
    // added to the list.
    FragmentBox->setEditable(true);
    FragmentBox->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& fragment : mpremark::FragmentSuggestions())
        FragmentBox->addItem(QString::fromStdString(fragment));
    FragmentBox->setCurrentIndex(-1);
    // What is typed stays as typed. The completer's default ignores the
    // letter case: the box would complete a typed "nas=" to the suggestion
    // "Nas=", and put that in its place when the keyboard leaves the box (as
    // for a click on a button), so that the pass would look for another
    // fragment than the one typed. A suggestion now completes only what is
    // typed in its own case.
    FragmentBox->completer()->setCaseSensitivity(Qt::CaseSensitive);

    QWidget* previous = nullptr;
    for (const std::string& name : mpremark::FormTabSequence()) {
        QWidget* next = findChild<QWidget*>(QString::fromStdString(name));
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    // Typing goes into the fragment's box as soon as the window opens.
    findChild<QWidget*>(QString::fromUtf8(mpremark::FormFirstFocus))->setFocus();

    // Centred on the screen: the client area, as the frame is not known
    // before the window is shown.
    QRect client = rect();
    client.moveCenter(screen()->geometry().center());
    setGeometry(client);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // A button takes Space alone and hands Enter on to the window; the
    // fragment's box hands it on too, and there it does nothing. Once for
    // a key held down.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (enter && (focus == CommentOutButton || focus == UncommentButton)) {
        if (!event->isAutoRepeat())
            static_cast<QPushButton*>(focus)->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<QString> TForm1::ChooseFile()
{
    if (OpenDialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QString path = OpenDialog->selectedFiles().value(0);
    // Offered again on the next click.
    OpenDialog->selectFile(path);
    return path;
}

void TForm1::CommentOutButtonClick()
{
    RunPass(mpremark::TPass::CommentOut);
}

void TForm1::UncommentButtonClick()
{
    RunPass(mpremark::TPass::Uncomment);
}

void TForm1::RunPass(mpremark::TPass pass)
{
    const std::optional<QString> path = ChooseFile();
    if (!path)
        return;
    using TOutcome = mpremark::TFormPassResult::TOutcome;
    const mpremark::TFormPassResult result =
        mpremark::RunFormPass(pass, QFile::encodeName(*path).toStdString(), Controls());
    switch (result.Outcome) {
    case TOutcome::LinesMoved:
        close();
        return;
    case TOutcome::NoLineMoved:
        ShowMessage(QMessageBox::Warning, QString::fromLocal8Bit(result.Text));
        return;
    case TOutcome::Failed:
        ShowMessage(QMessageBox::Critical, QString::fromLocal8Bit(result.Text));
        return;
    }
}

mpremark::TFormControls TForm1::Controls() const
{
    mpremark::TFormControls controls;
    controls.FragmentText = FragmentBox->currentText().toUtf8().toStdString();
    for (std::size_t kind = 0; kind < mpremark::ObjectKindCount; ++kind) {
        const std::string_view box = mpremark::ObjectKinds[kind].BoxName;
        controls.Skip[kind] =
            findChild<QCheckBox*>(QString::fromUtf8(box.data(), static_cast<qsizetype>(box.size())))->isChecked();
    }
    return controls;
}

void TForm1::ShowMessage(QMessageBox::Icon icon, const QString& text)
{
    // The title is given here and not as the application's display name,
    // which Qt would append to the window's own caption.
    QMessageBox box(icon, ApplicationTitle(QCoreApplication::applicationFilePath()), text, QMessageBox::Ok,
                    this);
    // A fragment or a path with "<" in it is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
