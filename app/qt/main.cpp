// mpremark-gui: the window program over the line transforms.

#include "Form1.h"
#include "FileSystem.h"
#include "ProgramIcon.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // A session that ends during a pass leaves no half-written output.
    mpremark::RemoveUnfinishedOutputsAtInterruption();
    QApplication::setWindowIcon(ProgramIcon());
    // Lets the desktop match the window with mpremark-gui.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("mpremark-gui"));

    TForm1 form1;
    form1.show();
    // Ends when the window closes, after a pass or by the user.
    return QApplication::exec();
}
