// mpremark: the command-line program over the line transforms, for map
// builds run from scripts.

#include "CommandLine.h"
#include "PassSummary.h"
#include "Passes.h"
#include "StdioFiles.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#ifndef MPREMARK_VERSION
#define MPREMARK_VERSION "unknown"
#endif

using namespace mpremark;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void Report(const std::string& file, const std::string& message)
{
    WriteMessage("mpremark: " + file + ": " + WithFullStop(message) + "\n");
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // The fragment is text in the locale's encoding, or in UTF-8 where the
    // arguments come as UTF-8 (FileSystem.h).
    std::setlocale(LC_ALL, "");
    TCommandLine command;
    try {
        const TProgramArguments arguments = ProgramArguments(argc, argv);
        command = ParseCommandLine(arguments.Arguments, arguments.Encoding);
    } catch (const EUsageError& error) {
        WriteMessage(std::string("mpremark: ") + error.what() + "\n" +
                     "Try 'mpremark --help' for more information.\n");
        return ExitUsage;
    }
    if (command.Action == TCommandLine::TAction::Help) {
        std::cout << HelpText;
        return std::cout.flush() ? 0 : ExitFailure;
    }
    if (command.Action == TCommandLine::TAction::Version) {
        std::cout << "mpremark " MPREMARK_VERSION "\n";
        return std::cout.flush() ? 0 : ExitFailure;
    }

    RemoveUnfinishedOutputsAtInterruption();
    TStdioFiles files(SystemFiles());
    int status = 0;
    for (const std::string& file : command.Files) {
        TPassOptions options;
        options.Files = &files;
        if (command.HasOutput)
            options.OutputPath = command.OutputPath;
        else if (file == "-")
            options.OutputPath = "-";
        try {
            TPassReport report;
            if (command.Verbose)
                options.Report = &report;
            RunPass(command.Pass, file, command.Settings, options);
            if (command.Verbose) {
                const std::string output = options.OutputPath.empty() ? OutputPathFor(file) : options.OutputPath;
                WriteMessage("mpremark: " + PassSummary(command.Pass, file, output, command.Settings, report) + "\n");
            }
        } catch (const EInOutError& error) {
            // The file whose operation failed: the input, the output or the
            // folder of held lines.
            Report(error.Path().empty() ? file : error.Path(), error.what());
            status = ExitFailure;
        } catch (const std::exception& error) {
            Report(file, error.what());
            status = ExitFailure;
        }
    }
    return status;
}
