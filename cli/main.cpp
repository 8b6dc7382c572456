// mpremark: the command-line program over the line transforms, for map
// builds run from scripts.

#include "CommandLine.h"
#include "OwnConsole.h"
#include "PassSummary.h"
#include "Passes.h"
#include "StdioFiles.h"
#include "WildcardArguments.h"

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

// The FILEs to run, in order. On Windows the program expands the wildcards
// of its FILE arguments itself; an --output then still takes one file.
std::vector<TFileArgument> FileArguments(const TCommandLine& command, const TProgramArguments& arguments)
{
#ifdef _WIN32
    std::vector<bool> patterns;
    for (const std::size_t position : command.FilePositions)
        patterns.push_back(position < arguments.Patterns.size() && arguments.Patterns[position]);
    std::vector<TFileArgument> files = ExpandWildcards(command.Files, patterns);
    if (command.HasOutput && files.size() != 1)
        throw EUsageError("--output needs exactly one FILE; " + command.Files.front() + " matches " +
                          std::to_string(files.size()) + " files");
    return files;
#else
    (void)arguments;
    std::vector<TFileArgument> files;
    for (const std::string& file : command.Files)
        files.push_back({file, std::nullopt});
    return files;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // The fragment is text in the locale's encoding, or in UTF-8 where the
    // arguments come as UTF-8 (FileSystem.h).
    std::setlocale(LC_ALL, "");
    TCommandLine command;
    std::vector<TFileArgument> files;
    try {
        const TProgramArguments arguments = ProgramArguments(argc, argv);
#ifdef _WIN32
        // Started by a double-click, with nothing to do: the usage stays on
        // the screen until the user has read it.
        if (arguments.Arguments.empty() && HasConsoleOfItsOwn()) {
            const std::string help = HelpText;
            const std::size_t paragraphEnd = help.find("\n\n");
            ExplainAndWaitForAKey(paragraphEnd == std::string::npos ? help : help.substr(0, paragraphEnd + 1));
            return ExitUsage;
        }
#endif
        command = ParseCommandLine(arguments.Arguments, arguments.Encoding);
        if (command.Action == TCommandLine::TAction::Run)
            files = FileArguments(command, arguments);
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
    TStdioFiles stdioFiles(SystemFiles());
    int status = 0;
    for (const TFileArgument& argument : files) {
        const std::string& file = argument.Path;
        TPassOptions options;
        options.Files = &stdioFiles;
        if (command.HasOutput)
            options.OutputPath = command.OutputPath;
        else if (file == "-")
            options.OutputPath = "-";
        try {
            if (argument.Error)
                throw *argument.Error;  // a pattern that matched no file
            TPassReport report;
            if (command.Verbose)
                options.Report = &report;
            RunPass(command.Pass, file, command.Settings, options);
            if (command.Verbose) {
                const std::string output = options.OutputPath.empty() ? OutputPathFor(file) : options.OutputPath;
                WriteMessage("mpremark: " + PassSummary(command.Pass, file, output, command.Settings,
                                                             command.FragmentsAsGiven, report) + "\n");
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
