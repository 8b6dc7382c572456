/*
 * Looks through the arguments in order and stops at the first one it knows, giving back the
 * finished text rather than printing it, so that the caller decides between printing and opening
 * the window.
 */
#include "ProgramOptions.h"

#ifndef MPREMARK_VERSION
// A build that defines this must give a quoted string literal, because ProgramVersionText joins it
// to the literals on either side of it.
#define MPREMARK_VERSION "unknown"
#endif

namespace mpremark {

std::optional<std::string> ProgramOptionText(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h")
            return ProgramHelpText();
#ifdef _WIN32
        if (argument == "/?")  // as of any Windows program
            return ProgramHelpText();
#endif
        if (argument == "--version")
            return ProgramVersionText();
    }
    // Reached after a "--" as well as at the end of the list. Unknown arguments are passed over
    // without an error, so "--other --version" still gives the version.
    return std::nullopt;
}

std::string ProgramHelpText()
{
    return "Usage: mpremark-gui [--help | --version]\n"
           "Opens the window of mpremark: type a fragment, tick the kinds of object to\n"
           "leave alone, and press a button to comment out the lines with the fragment\n"
           "in a map file in the Polish format (.mp), or to put them back. The map is\n"
           "left unchanged; the result goes to FILE_out.mp beside it.\n"
           "\n"
#ifdef _WIN32
           "  -h, --help     display this help and exit (/? too)\n"
#else
           "  -h, --help     display this help and exit\n"
#endif
           "      --version  output version information and exit\n"
           "\n"
           "The window needs a desktop session. For maps in scripts, use mpremark.\n"
           "\n"
           "Exit status: 0, or 1 if the window cannot open.\n";
}

std::string ProgramVersionText()
{
    return "mpremark-gui " MPREMARK_VERSION "\n";
}

}  // namespace mpremark
