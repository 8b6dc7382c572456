#include "Form1.h"

#include "ApplicationTitle.h"
#include "ProgramIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <exception>

namespace {

// A fixed frame with a title bar, a system menu, minimise and close buttons,
// and no maximise button.
constexpr Qt::WindowFlags FormFlags =
    Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

// Positions and sizes are in pixels at 96 dpi, relative to the parent; Qt
// scales them on screens of other densities.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, FormFlags),
      Button1(new QPushButton(QStringLiteral("Закоментарить строчки с этим фрагментом"), this)),
      OpenDialog1(new QFileDialog(this)),
      Button2(new QPushButton(QStringLiteral("Раскоментарить строчки с этим фрагментом"), this)),
      GroupBox1(new QGroupBox(QStringLiteral("Не сканировать:"), this)),
      CheckBox3(new QCheckBox(QStringLiteral("POLYGON"), this)),
      CheckBox1(new QCheckBox(QStringLiteral("POI"), GroupBox1)),
      CheckBox2(new QCheckBox(QStringLiteral("POLYLINE"), GroupBox1)),
      ComboBox1(new QComboBox(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ремарщик :)"));
    setWindowIcon(ProgramIcon());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(290, 137);

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(6, 32, 279, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    // Any name is accepted, of a file that exists or not; no filter, and the
    // title is the dialog's own.
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::AnyFile);

    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(6, 58, 279, 25);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 88, 273, 41);

    // A child of the window, not of the group box, but placed inside the
    // group box's area so that all three boxes look grouped.
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setGeometry(184, 104, 97, 17);
    CheckBox3->setChecked(true);
    CheckBox3->raise();

    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 16, 97, 17);

    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(80, 16, 97, 17);
    CheckBox2->setChecked(true);

    // The list only suggests: a typed fragment is used as it is and is not
    // added to the list.
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 8, 276, 21);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("Nas="), QStringLiteral("ukrainian="),
                         QStringLiteral("KOATUU="), QStringLiteral("russian=")});
    ComboBox1->setCurrentIndex(-1);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    setTabOrder(CheckBox3, ComboBox1);

    // Centred on the screen: the client area, as the frame is not known
    // before the window is shown.
    QRect client = rect();
    client.moveCenter(screen()->geometry().center());
    setGeometry(client);
}

std::optional<QString> TForm1::ChooseFile()
{
    if (OpenDialog1->exec() != QDialog::Accepted)
        return std::nullopt;
    const QString path = OpenDialog1->selectedFiles().value(0);
    // Offered again on the next click.
    OpenDialog1->selectFile(path);
    return path;
}

void TForm1::Button1Click()
{
    RunPass(mpremark::CommentOutLines);
}

void TForm1::Button2Click()
{
    RunPass(mpremark::UncommentLines);
}

void TForm1::RunPass(TPass pass)
{
    const std::optional<QString> path = ChooseFile();
    if (!path)
        return;
    try {
        pass(QFile::encodeName(*path).toStdString(), ScanSettings(), mpremark::TPassOptions());
    } catch (const std::exception& error) {
        // An exception must not leave a Qt event handler, so every error the
        // pass may give is shown here; the passes' own are EInOutError and,
        // for a fragment the map's code page cannot hold, EFragmentError.
        ShowError(QString::fromLocal8Bit(mpremark::WithFullStop(error.what())));
        return;
    }
    close();
}

mpremark::TScanSettings TForm1::ScanSettings() const
{
    mpremark::TScanSettings settings;
    // Text, which the pass writes in the code page the map declares.
    settings.Fragment = ComboBox1->currentText().toUtf8().toStdString();
    settings.FragmentEncoding = mpremark::TTextEncoding::Utf8;
    settings.SkipPoi = CheckBox1->isChecked();
    settings.SkipPolyline = CheckBox2->isChecked();
    settings.SkipPolygon = CheckBox3->isChecked();
    return settings;
}

void TForm1::ShowError(const QString& text)
{
    // The title is given here and not as the application's display name,
    // which Qt would append to the window's own caption.
    QMessageBox box(QMessageBox::Critical,
                    ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                    QMessageBox::Ok, this);
    box.exec();
}
