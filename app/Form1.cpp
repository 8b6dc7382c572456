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
      CommentOutButton(new QPushButton(QStringLiteral("Закоментарить строчки с этим фрагментом"), this)),
      OpenDialog(new QFileDialog(this)),
      UncommentButton(new QPushButton(QStringLiteral("Раскоментарить строчки с этим фрагментом"), this)),
      SkipGroup(new QGroupBox(QStringLiteral("Не сканировать:"), this)),
      SkipPolygonBox(new QCheckBox(QStringLiteral("POLYGON"), this)),
      SkipPoiBox(new QCheckBox(QStringLiteral("POI"), SkipGroup)),
      SkipPolylineBox(new QCheckBox(QStringLiteral("POLYLINE"), SkipGroup)),
      FragmentBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ремарщик :)"));
    setWindowIcon(ProgramIcon());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(290, 137);

    CommentOutButton->setObjectName(QStringLiteral("Button1"));
    CommentOutButton->setGeometry(6, 32, 279, 25);
    connect(CommentOutButton, &QPushButton::clicked, this, &TForm1::CommentOutButtonClick);

    // Any name is accepted, of a file that exists or not; no filter, and the
    // title is the dialog's own.
    OpenDialog->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::AnyFile);

    UncommentButton->setObjectName(QStringLiteral("Button2"));
    UncommentButton->setGeometry(6, 58, 279, 25);
    connect(UncommentButton, &QPushButton::clicked, this, &TForm1::UncommentButtonClick);

    SkipGroup->setObjectName(QStringLiteral("GroupBox1"));
    SkipGroup->setGeometry(8, 88, 273, 41);

    // A child of the window, not of the group box, but placed inside the
    // group box's area so that all three boxes look grouped.
    SkipPolygonBox->setObjectName(QStringLiteral("CheckBox3"));
    SkipPolygonBox->setGeometry(184, 104, 97, 17);
    SkipPolygonBox->setChecked(true);
    SkipPolygonBox->raise();

    SkipPoiBox->setObjectName(QStringLiteral("CheckBox1"));
    SkipPoiBox->setGeometry(16, 16, 97, 17);

    SkipPolylineBox->setObjectName(QStringLiteral("CheckBox2"));
    SkipPolylineBox->setGeometry(80, 16, 97, 17);
    SkipPolylineBox->setChecked(true);

    // The list only suggests: a typed fragment is used as it is and is not
    // added to the list.
    FragmentBox->setObjectName(QStringLiteral("ComboBox1"));
    FragmentBox->setGeometry(8, 8, 276, 21);
    FragmentBox->setEditable(true);
    FragmentBox->setInsertPolicy(QComboBox::NoInsert);
    FragmentBox->addItems({QStringLiteral("Nas="), QStringLiteral("ukrainian="),
                         QStringLiteral("KOATUU="), QStringLiteral("russian=")});
    FragmentBox->setCurrentIndex(-1);

    setTabOrder(CommentOutButton, UncommentButton);
    setTabOrder(UncommentButton, SkipPoiBox);
    setTabOrder(SkipPoiBox, SkipPolylineBox);
    setTabOrder(SkipPolylineBox, SkipPolygonBox);
    setTabOrder(SkipPolygonBox, FragmentBox);

    // Centred on the screen: the client area, as the frame is not known
    // before the window is shown.
    QRect client = rect();
    client.moveCenter(screen()->geometry().center());
    setGeometry(client);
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
    try {
        mpremark::RunPass(pass, QFile::encodeName(*path).toStdString(), ScanSettings());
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
    settings.Fragment = FragmentBox->currentText().toUtf8().toStdString();
    settings.FragmentEncoding = mpremark::TTextEncoding::Utf8;
    settings.SkipPoi = SkipPoiBox->isChecked();
    settings.SkipPolyline = SkipPolylineBox->isChecked();
    settings.SkipPolygon = SkipPolygonBox->isChecked();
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
