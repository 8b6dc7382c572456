// The main window: the passes run from its buttons, a pass that moved no
// line, their errors, the typed fragment's letter case, the file dialog, the
// layout with its defaults, and the tab order. Each test works in
// a fresh temporary folder that is also the working directory, so that any
// stray file a pass leaves is seen.

#include "QtApplicationTitle.h"
#include "CodePageMaps.h"
#include "EInOutError.h"
#include "FileSystem.h"
#include "Form1.h"
#include "ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>
#include <vector>

namespace {

// The window with its file choice given by the test: the path, or nothing
// for a cancelled dialog.
class TFormWithChosenFile : public TForm1 {
public:
    std::optional<QString> Choice;
    int Asked = 0;

protected:
    std::optional<QString> ChooseFile() override
    {
        ++Asked;
        return Choice;
    }
};

// What a message box showed.
struct TShownBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

// Records the next message box and closes it with OK.
class TBoxRecorder : public TModalResponder<QMessageBox> {
public:
    TBoxRecorder()
        : TModalResponder<QMessageBox>([this](QMessageBox* box) {
              Shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
              box->done(QMessageBox::Ok);
          })
    {
    }
    TShownBox Shown;
};

// Makes a folder the working directory for the life of the object.
class TWorkingDirectory {
public:
    explicit TWorkingDirectory(const QString& path) : Previous_(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~TWorkingDirectory() { QDir::setCurrent(Previous_); }

private:
    QString Previous_;
};

// Every name in a folder, hidden ones included.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Objects of all three kinds, each with plain and commented lines of two
// fragments (one in Cyrillic, in UTF-8, as a map that declares no code page
// gets the fragment here), so that every check box and the fragment change
// what a pass writes.
const QByteArray Map =
    "[IMG ID]\r\nName=Test\r\n[END-IMG ID]\r\n"
    "; Nas=10\r\n[POI]\r\nType=0x2f00\r\nNas=11\r\n"
    "\xd0\x98\xd0\xbc\xd1\x8f = \xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2\r\n[END]\r\n"
    "; Nas=20\r\n; \xd0\x98\xd0\xbc\xd1\x8f = \xd0\x9b\xd1\x8c\xd0\xb2\xd1\x96\xd0\xb2\r\n"
    "[POLYLINE]\r\nType=0x1\r\nNas=21\r\n[END]\r\n"
    "; Nas=30\r\n[POLYGON]\r\nType=0x4e\r\n  Nas=31\r\n\r\n[END]\r\n";

enum TButton { CommentOut = 1, Uncomment = 2 };

QPushButton* ButtonOf(TForm1& form, int button)
{
    return button == CommentOut ? form.CommentOutButton : form.UncommentButton;
}

void SetChecked(QCheckBox* box, bool checked)
{
    if (box->isChecked() != checked)
        box->click();
}

// Types text into a widget with key presses; QTest names the keys of ASCII
// characters only, so the others go as keys that bring their text.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The system's words for one of its error numbers, as the boxes show them.
QString Words(int code)
{
    return QString::fromLocal8Bit(mpremark::SystemErrorWords(code));
}

// What the core itself writes for these settings, into a folder of its own.
QByteArray CoreOutput(int button, const QString& input, const QString& fragment, bool skipPoi, bool skipPolyline,
                      bool skipPolygon)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QByteArray();
    mpremark::TScanSettings settings;
    settings.Fragments = {fragment.toUtf8().toStdString()};
    settings.Skip = {skipPoi, skipPolyline, skipPolygon};
    mpremark::TPassOptions options;
    options.OutputPath = QFile::encodeName(folder.filePath(QStringLiteral("expected.mp"))).toStdString();
    mpremark::RunPass(button == CommentOut ? mpremark::TPass::CommentOut : mpremark::TPass::Uncomment,
                      QFile::encodeName(input).toStdString(), settings, options);
    return ReadAll(QString::fromStdString(options.OutputPath));
}

}  // namespace

class TQtFormTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Folder_.emplace();
        QVERIFY(Folder_->isValid());
        WorkingDirectory_.emplace(Folder_->path());
    }

    void cleanup()
    {
        WorkingDirectory_.reset();
        Folder_.reset();
    }

    // A pass that moves lines writes what the core writes with the settings
    // the controls show, leaves nothing else behind and closes the window
    // without a word.
    void passes_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<bool>("skipPoi");
        QTest::addColumn<bool>("skipPolyline");
        QTest::addColumn<bool>("skipPolygon");

        QTest::newRow("comment out, boxes as at start") << 1 << "Nas=" << false << true << true;
        QTest::newRow("comment out, every kind") << 1 << "Nas=" << false << false << false;
        QTest::newRow("comment out, polylines only") << 1 << "Nas=" << true << false << true;
        QTest::newRow("comment out, polygons only") << 1 << "Nas=" << true << true << false;
        QTest::newRow("comment out, Cyrillic with blanks") << 1 << "Имя = " << false << true << true;
        QTest::newRow("uncomment, boxes as at start") << 2 << "Nas=" << false << true << true;
        QTest::newRow("uncomment, every kind") << 2 << "Nas=" << false << false << false;
        QTest::newRow("uncomment, polylines only") << 2 << "Nas=" << true << false << true;
        QTest::newRow("uncomment, Cyrillic with blanks") << 2 << "Имя = " << false << false << true;
    }

    void passes()
    {
        QFETCH(int, button);
        QFETCH(QString, fragment);
        QFETCH(bool, skipPoi);
        QFETCH(bool, skipPolyline);
        QFETCH(bool, skipPolygon);

        const QString input = Folder_->filePath(QStringLiteral("map.mp"));
        QVERIFY(WriteAll(input, Map));

        TFormWithChosenFile form;
        form.Choice = input;
        form.FragmentBox->setEditText(fragment);
        SetChecked(form.SkipPoiBox, skipPoi);
        SetChecked(form.SkipPolylineBox, skipPolyline);
        SetChecked(form.SkipPolygonBox, skipPolygon);
        form.show();

        TBoxRecorder box;
        ButtonOf(form, button)->click();

        QCOMPARE(form.Asked, 1);
        QCOMPARE(box.Answered(), 0);
        QVERIFY(!form.isVisible());
        QCOMPARE(Entries(Folder_->path()),
                 QStringList({QStringLiteral("map.mp"), QStringLiteral("map.mp_out.mp")}));

        const QByteArray output = ReadAll(input + QStringLiteral("_out.mp"));
        QCOMPARE(output, CoreOutput(button, input, fragment, skipPoi, skipPolyline, skipPolygon));
        QVERIFY(!output.isEmpty());
    }

    // A pass that moves no line writes its output all the same, says so in a
    // warning box with the fragment as typed (with real keys), the kinds
    // scanned, the likeliest reason and the output's name, and leaves the
    // window open as it was, for a corrected pass.
    void noLineMoved_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("skipPoi");
        QTest::addColumn<bool>("skipPolyline");
        QTest::addColumn<bool>("skipPolygon");
        QTest::addColumn<QString>("text");  // before the line that names the output

        QTest::newRow("comment out, the fragment in small letters")
            << 1 << "nas=" << false << true << true
            << "No line was commented out.\n"
               "Fragment: \"nas=\"; kinds scanned: POI.\n"
               "Letter case matters: type the fragment as the map writes it.";
        QTest::newRow("comment out, the fragment only in a skipped kind")
            << 1 << "Type=0x1" << false << true << true
            << "No line was commented out.\n"
               "Fragment: \"Type=0x1\"; kinds scanned: POI.\n"
               "1 line with it stands in objects of kinds left alone: POLYLINE, POLYGON.";
        QTest::newRow("comment out, empty fragment")
            << 1 << "" << false << false << false
            << "No line was commented out.\n"
               "Fragment: \"\"; kinds scanned: POI, POLYLINE, POLYGON.\n"
               "An empty fragment matches nothing.";
        QTest::newRow("comment out, every kind skipped")
            << 1 << "Nas=" << true << true << true
            << "No line was commented out.\n"
               "Fragment: \"Nas=\"; kinds scanned: no kind.\n"
               "All kinds are skipped: untick one under \"Не сканировать:\".\n"
               "3 lines with it stand in objects of kinds left alone: POI, POLYLINE, POLYGON.";
        QTest::newRow("uncomment, every kind skipped")
            << 2 << "Nas=" << true << true << true
            << "No line was put back.\n"
               "Fragment: \"Nas=\"; kinds scanned: no kind.\n"
               "All kinds are skipped: untick one under \"Не сканировать:\".\n"
               "3 commented lines with it stand before objects of kinds left alone: POI, POLYLINE, POLYGON.";
        QTest::newRow("uncomment, empty fragment")
            << 2 << "" << false << false << false
            << "No line was put back.\n"
               "Fragment: \"\"; kinds scanned: POI, POLYLINE, POLYGON.\n"
               "An empty fragment matches nothing.";
        QTest::newRow("uncomment, Cyrillic in small letters")
            << 2 << "имя = " << false << false << true
            << "No line was put back.\n"
               "Fragment: \"имя = \"; kinds scanned: POI, POLYLINE.\n"
               "Letter case and blanks matter: type the fragment as the map writes it (this one ends with a "
               "blank).";
    }

    void noLineMoved()
    {
        QFETCH(int, button);
        QFETCH(QString, typed);
        QFETCH(bool, skipPoi);
        QFETCH(bool, skipPolyline);
        QFETCH(bool, skipPolygon);
        QFETCH(QString, text);

        const QString input = Folder_->filePath(QStringLiteral("map.mp"));
        const QString output = input + QStringLiteral("_out.mp");
        QVERIFY(WriteAll(input, Map));
        TFormWithChosenFile form;
        form.Choice = input;
        SetChecked(form.SkipPoiBox, skipPoi);
        SetChecked(form.SkipPolylineBox, skipPolyline);
        SetChecked(form.SkipPolygonBox, skipPolygon);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.FragmentBox->setFocus();
        Type(QApplication::focusWidget(), typed);
        QCOMPARE(form.FragmentBox->currentText(), typed);

        {
            // With the mouse, as a user does: the keyboard leaves the box.
            TBoxRecorder box;
            QTest::mouseClick(ButtonOf(form, button), Qt::LeftButton);

            QCOMPARE(box.Answered(), 1);
            QCOMPARE(box.Shown.Title, ApplicationTitle(QCoreApplication::applicationFilePath()));
            QCOMPARE(box.Shown.Icon, QMessageBox::Warning);
            QCOMPARE(box.Shown.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(box.Shown.Text, text + QStringLiteral("\nThe output file was still written:\n") + output);
        }
        QVERIFY(form.isVisible());
        QCOMPARE(form.FragmentBox->currentText(), typed);
        QCOMPARE(form.SkipPoiBox->isChecked(), skipPoi);
        QCOMPARE(form.SkipPolylineBox->isChecked(), skipPolyline);
        QCOMPARE(form.SkipPolygonBox->isChecked(), skipPolygon);
        QCOMPARE(Entries(Folder_->path()), QStringList({QStringLiteral("map.mp"), QStringLiteral("map.mp_out.mp")}));
        QCOMPARE(ReadAll(output), CoreOutput(button, input, typed, skipPoi, skipPolyline, skipPolygon));

        // Corrected, the next pass moves lines and closes the window.
        form.FragmentBox->setEditText(QStringLiteral("Nas="));
        SetChecked(form.SkipPoiBox, false);
        TBoxRecorder secondBox;
        ButtonOf(form, button)->click();
        QCOMPARE(secondBox.Answered(), 0);
        QVERIFY(!form.isVisible());
        QCOMPARE(ReadAll(output), CoreOutput(button, input, QStringLiteral("Nas="), false, skipPolyline, skipPolygon));
    }

    // What is typed in the fragment's box stays in its letter case, also
    // when the keyboard leaves the box (where a combo box would put the
    // suggestion it matches in any case in its place); a suggestion
    // completes only what is typed in its own case.
    void typedFragmentKeepsItsCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small letters") << "nas=" << "nas=";
        QTest::newRow("capitals") << "NAS=" << "NAS=";
        QTest::newRow("a suggestion in another case") << "Koatuu=" << "Koatuu=";
        QTest::newRow("a suggestion as it is") << "ukrainian=" << "ukrainian=";
        QTest::newRow("the start of a suggestion, completed") << "Nas" << "Nas=";
        QTest::newRow("Cyrillic") << "имя=" << "имя=";
    }

    void typedFragmentKeepsItsCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(Control(QApplication::focusWidget()), form.FragmentBox);
        Type(QApplication::focusWidget(), typed);
        QCOMPARE(form.FragmentBox->currentText(), shown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Control(QApplication::focusWidget()), form.CommentOutButton);
        QCOMPARE(form.FragmentBox->currentText(), shown);
        QCOMPARE(form.FragmentBox->count(), 4);  // nothing added to the list
    }

    // A file error shows the message in a critical box captioned with the
    // program's title, and below it the file it is about; nothing is
    // created, the window stays open as it was, and the next pass runs.
    void errors_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");     // of the map chosen
        QTest::addColumn<QString>("blocker");  // a folder made first; empty: none
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("about");    // the file the box names

        const QString invalid = QStringLiteral("Invalid filename (%1).").arg(Words(ENOENT));
        const QString isFolder = QStringLiteral("I/O error %1 (%2).").arg(EISDIR).arg(Words(EISDIR));
        QTest::newRow("comment out, missing file") << 1 << "absent.mp" << "" << "File not found." << "absent.mp";
        QTest::newRow("comment out, missing folder") << 1 << "absent/map.mp" << "" << invalid << "absent/map.mp";
        QTest::newRow("comment out, a folder at the output's name")
            << 1 << "map.mp" << "map.mp_out.mp" << isFolder << "map.mp_out.mp";
        QTest::newRow("uncomment, missing file") << 2 << "absent.mp" << "" << "File not found." << "absent.mp";
        QTest::newRow("uncomment, missing folder") << 2 << "absent/map.mp" << "" << invalid << "absent/map.mp";
        QTest::newRow("uncomment, a folder at the output's name")
            << 2 << "map.mp" << "map.mp_out.mp" << isFolder << "map.mp_out.mp";
    }

    void errors()
    {
        QFETCH(int, button);
        QFETCH(QString, name);
        QFETCH(QString, blocker);
        QFETCH(QString, message);
        QFETCH(QString, about);

        const QString input = Folder_->filePath(name);
        if (!blocker.isEmpty()) {
            QVERIFY(WriteAll(input, Map));
            QVERIFY(QDir(Folder_->path()).mkdir(blocker));
        }
        const QStringList before = Entries(Folder_->path());
        TFormWithChosenFile form;
        form.Choice = input;
        form.FragmentBox->setEditText(QStringLiteral("KOATUU="));
        form.SkipPoiBox->click();
        form.show();

        {
            TBoxRecorder box;
            ButtonOf(form, button)->click();

            QCOMPARE(box.Answered(), 1);
            QCOMPARE(box.Shown.Title, ApplicationTitle(QCoreApplication::applicationFilePath()));
            QVERIFY(!box.Shown.Title.isEmpty());
            QCOMPARE(box.Shown.Text, message + QStringLiteral("\n") + Folder_->filePath(about));
            QCOMPARE(box.Shown.Icon, QMessageBox::Critical);
            QCOMPARE(box.Shown.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("Ремарщик :)"));
        QCOMPARE(Entries(Folder_->path()), before);
        QCOMPARE(form.FragmentBox->currentText(), QStringLiteral("KOATUU="));
        QVERIFY(form.SkipPoiBox->isChecked());
        QVERIFY(form.SkipPolylineBox->isChecked());
        QVERIFY(form.SkipPolygonBox->isChecked());

        // Ready for another pass: with the file there and the way clear, the
        // same click moves lines.
        if (!blocker.isEmpty())
            QVERIFY(QDir(Folder_->path()).rmdir(blocker));
        QVERIFY(QDir(Folder_->path()).mkpath(QFileInfo(input).path()));
        QVERIFY(WriteAll(input, Map));
        form.FragmentBox->setEditText(QStringLiteral("Nas="));
        SetChecked(form.SkipPoiBox, false);
        TBoxRecorder secondBox;
        ButtonOf(form, button)->click();
        QCOMPARE(secondBox.Answered(), 0);
        QVERIFY(!form.isVisible());
        QVERIFY(QFileInfo(input + QStringLiteral("_out.mp")).isFile());
    }

    // A map whose text reading would lose or join fails with its line: the
    // box says so, nothing is made and the window stays.
    void damagedMap_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("message");
        const QByteArray ctrlZ = "[POI]\r\nNas=1\r\n\x1a\r\n[END]\r\n";
        const QByteArray cr = "[POI]\r\nLabel=a\rNas=1\r\n[END]\r\n";
        const QString ctrlZMessage = QStringLiteral(
            "Byte 26 (Ctrl-Z) at line 3 would end the map before its end: delete that byte, or check that this is a map.");
        const QString crMessage = QStringLiteral("A CR alone at line 2 would join two lines: end the map's lines with CR LF.");
        QTest::newRow("comment out, Ctrl-Z") << 1 << ctrlZ << ctrlZMessage;
        QTest::newRow("uncomment, Ctrl-Z") << 2 << ctrlZ << ctrlZMessage;
        QTest::newRow("comment out, CR") << 1 << cr << crMessage;
        QTest::newRow("uncomment, CR") << 2 << cr << crMessage;
    }

    void damagedMap()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, map);
        QFETCH(QString, message);

        const QString input = Folder_->filePath(QStringLiteral("map.mp"));
        QVERIFY(WriteAll(input, map));
        TFormWithChosenFile form;
        form.Choice = input;
        form.FragmentBox->setEditText(QStringLiteral("Nas="));
        form.show();
        TBoxRecorder box;
        ButtonOf(form, button)->click();
        QCOMPARE(box.Answered(), 1);
        QCOMPARE(box.Shown.Text, message + QStringLiteral("\n") + input);
        QVERIFY(form.isVisible());
        QCOMPARE(Entries(Folder_->path()), QStringList({QStringLiteral("map.mp")}));
    }

    // Cancel in the real dialog does nothing at all.
    void cancel_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("comment out") << 1;
        QTest::newRow("uncomment") << 2;
    }

    void cancel()
    {
        QFETCH(int, button);

        TForm1 form;
        form.OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
        form.show();

        TModalResponder<QFileDialog> dialog([](QFileDialog* shown) {
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        TBoxRecorder box;
        ButtonOf(form, button)->click();

        QCOMPARE(dialog.Answered(), 1);
        QCOMPARE(box.Answered(), 0);
        QVERIFY(form.isVisible());
        QCOMPARE(Entries(Folder_->path()), QStringList());
    }

    // The real dialog takes a typed name of a file that does not exist, and
    // offers the name again on the next click, of either button.
    void typedNameInRealDialog()
    {
        TForm1 form;
        // Qt's own dialog, which a test can type into, on every platform. It
        // would start in the folder of the last dialog of this process.
        form.OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
        form.OpenDialog->setDirectory(Folder_->path());
        form.FragmentBox->setEditText(QStringLiteral("Nas="));
        form.show();

        {
            TModalResponder<QFileDialog> dialog([](QFileDialog* shown) {
                QLineEdit* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                QTest::keyClicks(name, QStringLiteral("typed.mp"));
                QTest::keyClick(name, Qt::Key_Return);
            });
            TBoxRecorder box;
            form.CommentOutButton->click();

            QCOMPARE(dialog.Answered(), 1);
            QCOMPARE(box.Answered(), 1);
            QCOMPARE(box.Shown.Text,
                     QStringLiteral("File not found.\n") + Folder_->filePath(QStringLiteral("typed.mp")));
            QVERIFY(form.isVisible());
            QCOMPARE(Entries(Folder_->path()), QStringList());
        }

        const QString input = Folder_->filePath(QStringLiteral("typed.mp"));
        QVERIFY(WriteAll(input, Map));
        QString offered;
        TModalResponder<QFileDialog> dialog([&offered](QFileDialog* shown) {
            QLineEdit* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            offered = name->text();
            QTest::keyClick(name, Qt::Key_Return);
        });
        TBoxRecorder box;
        form.UncommentButton->click();

        QCOMPARE(dialog.Answered(), 1);
        QCOMPARE(box.Answered(), 0);
        QCOMPARE(offered, QStringLiteral("typed.mp"));
        QVERIFY(!form.isVisible());
        QCOMPARE(Entries(Folder_->path()),
                 QStringList({QStringLiteral("typed.mp"), QStringLiteral("typed.mp_out.mp")}));
    }

    // Every control where it belongs, with its caption and its state at
    // start; positions relative to the parent, in pixels at 96 dpi.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("checked");  // -1: no check box

        QTest::newRow("ComboBox1") << "ComboBox1" << "QComboBox" << "Form1"
                                   << QRect(8, 8, 276, 21) << "" << -1;
        QTest::newRow("Button1") << "Button1" << "QPushButton" << "Form1" << QRect(6, 32, 279, 25)
                                 << "Закоментарить строчки с этим фрагментом" << -1;
        QTest::newRow("Button2") << "Button2" << "QPushButton" << "Form1" << QRect(6, 58, 279, 25)
                                 << "Раскоментарить строчки с этим фрагментом" << -1;
        QTest::newRow("GroupBox1") << "GroupBox1" << "QGroupBox" << "Form1"
                                   << QRect(8, 88, 273, 41) << "Не сканировать:" << -1;
        QTest::newRow("CheckBox1") << "CheckBox1" << "QCheckBox" << "GroupBox1"
                                   << QRect(16, 16, 97, 17) << "POI" << 0;
        QTest::newRow("CheckBox2") << "CheckBox2" << "QCheckBox" << "GroupBox1"
                                   << QRect(80, 16, 97, 17) << "POLYLINE" << 1;
        QTest::newRow("CheckBox3") << "CheckBox3" << "QCheckBox" << "Form1"
                                   << QRect(184, 104, 97, 17) << "POLYGON" << 1;
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, checked);

        TForm1 form;
        QWidget* control = form.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->metaObject()->className(), className.toLatin1());
        QVERIFY(control->parentWidget());
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), geometry);

        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), caption);
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            QCOMPARE(group->title(), caption);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            QCOMPARE(combo->currentText(), caption);
        else
            QFAIL("a control of an unexpected class");

        auto* box = qobject_cast<QCheckBox*>(control);
        QCOMPARE(box != nullptr, checked >= 0);
        if (box)
            QCOMPARE(box->isChecked(), checked == 1);
    }

    // The window itself and what the table does not hold.
    void window()
    {
        TForm1 form;
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Ремарщик :)"));
        QCOMPARE(form.size(), QSize(290, 137));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form.font().pointSize(), 8);
        QVERIFY(form.windowIcon().availableSizes().contains(QSize(16, 16)));
        QVERIFY(form.windowIcon().availableSizes().contains(QSize(256, 256)));

        form.show();
        const QPoint centre = form.screen()->geometry().center();
        QVERIFY2(qAbs(form.geometry().center().x() - centre.x()) <= 1 &&
                     qAbs(form.geometry().center().y() - centre.y()) <= 1,
                 "the window is centred on the screen");

        // POLYGON belongs to the window but lies inside the group box.
        QVERIFY(form.SkipGroup->geometry().contains(form.SkipPolygonBox->geometry()));
        QVERIFY(form.SkipPolygonBox->isVisible());

        QVERIFY(form.FragmentBox->isEditable());
        QCOMPARE(form.FragmentBox->count(), 4);
        const QStringList items = {form.FragmentBox->itemText(0), form.FragmentBox->itemText(1),
                                   form.FragmentBox->itemText(2), form.FragmentBox->itemText(3)};
        QCOMPARE(items, QStringList({"Nas=", "ukrainian=", "KOATUU=", "russian="}));

        QCOMPARE(form.OpenDialog->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(form.OpenDialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(form.OpenDialog->nameFilters(), QFileDialog(nullptr).nameFilters());
        QVERIFY(!form.OpenDialog->isVisible());
    }

    // The fragment's box has the focus at start, so that typing goes into
    // it; Tab goes Button1, Button2, the three boxes, the combo box and
    // round again.
    void tabOrder()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QCOMPARE(Control(QApplication::focusWidget()), form.FragmentBox);
        QTest::keyClicks(QApplication::focusWidget(), "Nas=");
        QCOMPARE(form.FragmentBox->currentText(), QStringLiteral("Nas="));

        const QList<QWidget*> order = {form.CommentOutButton, form.UncommentButton, form.SkipPoiBox,
                                       form.SkipPolylineBox, form.SkipPolygonBox, form.FragmentBox};
        for (QWidget* expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(Control(QApplication::focusWidget()), expected);
        }
    }

    // Enter, of the main keys or the keypad's, presses the button that has
    // the keyboard (reached with Tab), once however long it is held; Space
    // still does; in the fragment's box Enter does nothing.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("button");
        QTest::newRow("Enter on the first button") << 1 << int(Qt::Key_Return) << 1;
        QTest::newRow("the keypad's Enter on the second") << 2 << int(Qt::Key_Enter) << 2;
        QTest::newRow("Space on the first button") << 1 << int(Qt::Key_Space) << 1;
        QTest::newRow("Enter in the fragment's box") << 0 << int(Qt::Key_Return) << 0;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(int, button);
        const QString input = Folder_->filePath(QStringLiteral("map.mp"));
        QVERIFY(WriteAll(input, Map));
        TFormWithChosenFile form;
        form.Choice = input;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClicks(QApplication::focusWidget(), "Nas=");
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        TBoxRecorder box;
        if (key != Qt::Key_Space) {
            // Held down from before: no press.
            QKeyEvent held(QEvent::KeyPress, key, keypad, QString(), true);
            QApplication::sendEvent(QApplication::focusWidget(), &held);
            QCOMPARE(form.Asked, 0);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), keypad);

        QCOMPARE(box.Answered(), 0);
        if (button == 0) {
            QCOMPARE(form.Asked, 0);
            QVERIFY(form.isVisible());
            QCOMPARE(Entries(Folder_->path()), QStringList({QStringLiteral("map.mp")}));
            return;
        }
        QCOMPARE(form.Asked, 1);
        QVERIFY(!form.isVisible());
        QCOMPARE(ReadAll(input + QStringLiteral("_out.mp")),
                 CoreOutput(button, input, QStringLiteral("Nas="), false, true, true));
    }

    // POI's box (16, 97 wide) reaches into POLYLINE's (80): a click on
    // POLYLINE's square toggles POLYLINE alone, and POI taking the focus
    // leaves POLYLINE's square and caption as they were drawn.
    void overlappingBoxes()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.SkipPoiBox->geometry().intersects(form.SkipPolylineBox->geometry()));

        const QPoint square = form.SkipPolylineBox->geometry().topLeft() + QPoint(6, 8);
        QWidget* under = form.SkipGroup->childAt(square);
        QCOMPARE(under, static_cast<QWidget*>(form.SkipPolylineBox));
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(form.SkipGroup, square));
        QVERIFY(!form.SkipPoiBox->isChecked());
        QVERIFY(!form.SkipPolylineBox->isChecked());
        QVERIFY(form.SkipPolygonBox->isChecked());

        const QRect shared = form.SkipPoiBox->geometry().intersected(form.SkipPolylineBox->geometry());
        const QImage before = form.SkipGroup->grab(shared).toImage();
        bool drawn = false;  // POLYLINE's square is there: not one colour
        for (int y = 0; y < before.height() && !drawn; ++y)
            for (int x = 0; x < before.width() && !drawn; ++x)
                drawn = before.pixel(x, y) != before.pixel(0, 0);
        QVERIFY(drawn);
        form.SkipPoiBox->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.SkipPoiBox));
        form.SkipPoiBox->repaint();
        QCOMPARE(form.SkipGroup->grab(shared).toImage(), before);
    }

private:
    // The named control that holds a widget: the combo box for its editor.
    static QWidget* Control(QWidget* widget)
    {
        while (widget && widget->objectName().isEmpty())
            widget = widget->parentWidget();
        return widget;
    }

    std::optional<QTemporaryDir> Folder_;
    std::optional<TWorkingDirectory> WorkingDirectory_;
};

QTEST_MAIN(TQtFormTest)
#include "QtFormTest.moc"
