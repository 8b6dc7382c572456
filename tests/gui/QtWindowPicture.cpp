// Writes a picture of the main window as it looks at start, for the README:
//   QT_QPA_PLATFORM=offscreen qt_window_picture docs/window.png
// Fails unless the picture has the window's size and was written.

#include "Form1.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: qt_window_picture FILE.png\n");
        return 2;
    }

    TForm1 form1;
    form1.show();
    // Active, so that Button1 shows the focus it has at start.
    if (!QTest::qWaitForWindowActive(&form1)) {
        std::fprintf(stderr, "qt_window_picture: the window did not become active\n");
        return 1;
    }
    const QPixmap picture = form1.grab();
    if (picture.deviceIndependentSize().toSize() != form1.size() ||
        !picture.save(arguments.at(1), "PNG")) {
        std::fprintf(stderr, "qt_window_picture: cannot write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    return 0;
}
