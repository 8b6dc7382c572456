// The title rule for message box captions: the executable's file name up to
// its first ".", with every character after the first in lower case.

#include "QtApplicationTitle.h"

#include <QTest>

class TQtApplicationTitleTest : public QObject {
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");

        QTest::newRow("lower case name") << "/usr/bin/mpremark-gui" << "mpremark-gui";
        QTest::newRow("capitals after the first") << "/usr/bin/MPREMARK-GUI" << "Mpremark-gui";
        QTest::newRow("first stays small") << "/opt/bin/mpRemark" << "mpremark";
        QTest::newRow("up to the first dot") << "C:/Tools/MpRemark.Gui.exe" << "Mpremark";
        QTest::newRow("dot in a folder") << "/opt/map.tools/Remark" << "Remark";
        QTest::newRow("Cyrillic letters") << "/usr/bin/РЕМАРЩИК.exe" << "Ремарщик";
        QTest::newRow("digit first") << "/usr/bin/9LIVES" << "9lives";
        QTest::newRow("bare name") << "REMARK" << "Remark";
        QTest::newRow("dot first") << "/usr/bin/.Remark" << "";
    }

    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }
};

QTEST_APPLESS_MAIN(TQtApplicationTitleTest)
#include "QtApplicationTitleTest.moc"
