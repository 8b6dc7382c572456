// mpremark-gui: the window program over the line transforms.

#include "DesktopSession.h"
#include "FileSystem.h"
#include "Form1.h"
#include "ProgramIcon.h"
#include "ProgramOptions.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char NoDisplay[] = "mpremark-gui: no display: the window needs a desktop session";

// While the application is made: a platform plugin that cannot start (a
// display that is set but does not answer) ends the program with status 1
// and the words above, not with Qt's abort. Qt's other messages go on as
// before.
class TNoDisplayIsNoAbort {
public:
    TNoDisplayIsNoAbort() { Previous_ = qInstallMessageHandler(&Handle); }
    ~TNoDisplayIsNoAbort() { qInstallMessageHandler(Previous_); }
    TNoDisplayIsNoAbort(const TNoDisplayIsNoAbort&) = delete;
    TNoDisplayIsNoAbort& operator=(const TNoDisplayIsNoAbort&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s (the platform plugin of Qt could not start)\n", NoDisplay);
            std::fflush(stdout);
            std::_Exit(1);
        }
        Previous_(type, context, text);
    }

    static inline QtMessageHandler Previous_ = nullptr;
};

// The text of --help or --version on standard output; 1 when it cannot be
// written.
int Print(const std::string& text)
{
    std::cout << text;
    return std::cout.flush() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Before the application, which needs a display.
    if (const std::optional<std::string> text =
            mpremark::ProgramOptionText(std::vector<std::string>(argv + 1, argv + argc)))
        return Print(*text);
    if (const std::optional<std::string> reason = NoDisplayReason(DesktopSessionOf(argc, argv))) {
        std::cerr << NoDisplay << " (" << *reason << ")\n";
        return 1;
    }

    std::optional<TNoDisplayIsNoAbort> noAbort(std::in_place);
    QApplication application(argc, argv);
    noAbort.reset();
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
