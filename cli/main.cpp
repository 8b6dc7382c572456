// mpremark: the command-line program over the line transforms, for map
// builds run from scripts.

#include "CommandLine.h"
#include "EInOutError.h"
#include "FileSystem.h"
#include "OutputFolder.h"
#include "OwnConsole.h"
#include "PassSummary.h"
#include "Passes.h"
#include "ProgramArguments.h"
#include "RunPlan.h"
#include "StdioFiles.h"
#include "WildcardArguments.h"

#include <algorithm>
#include <clocale>
#include <exception>
#include <iostream>
#include <new>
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

void Warn(const TCommandLine& command, const std::string& text)
{
    if (!command.Quiet)
        WriteMessage("mpremark: warning: " + text + "\n");
}

// The FILEs to run, in order. On Windows the program expands the wildcards
// of its FILE arguments itself.
std::vector<TFileArgument> FileArguments(const TCommandLine& command, const TProgramArguments& arguments)
{
#ifdef _WIN32
    std::vector<bool> patterns;
    for (const std::size_t position : command.FilePositions)
        patterns.push_back(position < arguments.Patterns.size() && arguments.Patterns[position]);
    return ExpandWildcards(command.Files, patterns);
#else
    (void)arguments;
    std::vector<TFileArgument> files;
    for (const std::string& file : command.Files)
        files.push_back({file, std::nullopt});
    return files;
#endif
}

// An --output that names no folder takes one FILE; one that names a folder
// takes FILEs with names of their own. Throws EUsageError.
void CheckOutputFor(const TCommandLine& command, const std::vector<TFileArgument>& files, bool intoFolder)
{
    if (!command.HasOutput)
        return;
    if (!intoFolder && files.size() != 1) {
        std::string message = "--output needs exactly one FILE, or an existing folder";
#ifdef _WIN32
        if (command.Files.size() == 1)
            message += "; " + command.Files.front() + " matches " + std::to_string(files.size()) + " files";
#endif
        throw EUsageError(message);
    }
    if (!intoFolder)
        return;
    for (const TFileArgument& file : files)
        if (file.Path == "-")
            throw EUsageError("--output " + command.OutputPath +
                              " is a folder for the outputs of FILEs by their names, and - has none");
}

// The run of the command line, ownConsole when the program has a console
// of its own (OwnConsole.h); returns the exit status.
int Run(int argc, char** argv, bool ownConsole)
{
    TCommandLine command;
    std::vector<TFileArgument> files;
    bool intoFolder = false;  // --output names a folder for the outputs
    try {
        const TProgramArguments arguments = ProgramArguments(argc, argv);
        // Started by a double-click, with nothing to do: the usage, which
        // stays on the screen until the user has read it.
        if (arguments.Arguments.empty() && ownConsole) {
            const std::string help = HelpText();
            const std::size_t paragraphEnd = help.find("\n\n");
            WriteMessage(paragraphEnd == std::string::npos ? help : help.substr(0, paragraphEnd + 1));
            return ExitUsage;
        }
        command = ParseCommandLine(arguments.Arguments, arguments.Encoding);
        if (command.Action == TCommandLine::TAction::Run) {
            files = FileArguments(command, arguments);
            intoFolder = command.HasOutput && TStdioFiles(SystemFiles()).IsExistingFolder(command.OutputPath);
            // A path that can only be a folder, and is none: nothing is done.
            if (command.HasOutput && !intoFolder && EndsInSeparator(command.OutputPath)) {
                Report(command.OutputPath, EInOutError::MessageFor(EInOutError::TCause::InvalidFilename, 0));
                return ExitFailure;
            }
            CheckOutputFor(command, files, intoFolder);
        }
    } catch (const EUsageError& error) {
        WriteMessage(std::string("mpremark: ") + error.what() + "\n" +
                     "Try 'mpremark --help' for more information.\n");
        return ExitUsage;
    }
    if (command.Action == TCommandLine::TAction::Help) {
        std::cout << HelpText();
        return std::cout.flush() ? 0 : ExitFailure;
    }
    if (command.Action == TCommandLine::TAction::Version) {
        std::cout << "mpremark " MPREMARK_VERSION "\n";
        return std::cout.flush() ? 0 : ExitFailure;
    }

    RemoveUnfinishedOutputsAtInterruption();
    TStdioFiles stdioFiles(SystemFiles());
    int status = 0;
    const bool everyKindSkipped =
        std::find(command.Settings.Skip.begin(), command.Settings.Skip.end(), false) == command.Settings.Skip.end();
    if (everyKindSkipped)
        Warn(command, "--skip leaves out every kind of object: no line can move");
    // The lines each fragment moved in the FILEs done, for the warning of a
    // fragment found nowhere.
    std::vector<long long> movedByFragment(command.Settings.Fragments.size(), 0);
    std::size_t done = 0;
    // Every output of the run and what it is, before the first is made.
    std::vector<std::string> inputs, outputs;
    for (const TFileArgument& argument : files) {
        const std::string& file = argument.Path;
        inputs.push_back(file);
        if (intoFolder)
            outputs.push_back(OutputInFolder(command.OutputPath, OwnName(file)));
        else if (command.HasOutput)
            outputs.push_back(command.OutputPath);
        else
            outputs.push_back(file == "-" ? "-" : OutputPathFor(file));
    }
    const std::vector<TPlannedFile> plan = PlanRun(stdioFiles, inputs, outputs);
    std::vector<bool> made(files.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i].Path;
        TPassOptions options;
        options.Files = &stdioFiles;
        options.OutputPath = outputs[i];
        try {
            if (files[i].Error)
                throw *files[i].Error;  // a pattern that matched no file
            if (plan[i].Error)
                throw *plan[i].Error;
            if (const std::optional<EInOutError> clash = ClashOf(plan, i, made))
                throw *clash;
            TPassReport report;
            options.Report = &report;
            RunPass(command.Pass, file, command.Settings, options);
            made[i] = true;
            ++done;
            for (std::size_t k = 0; k < movedByFragment.size() && k < report.LinesMovedByFragment.size(); ++k)
                movedByFragment[k] += report.LinesMovedByFragment[k];
            if (command.Verbose)
                WriteMessage("mpremark: " + PassSummary(command.Pass, file, outputs[i], command.Settings,
                                                             command.FragmentsAsGiven, report) + "\n");
        } catch (const EInOutError& error) {
            // The file whose operation failed: the input, the output or the
            // folder of held lines.
            Report(FileNamedBy(error, file), MessageWithSystemWords(error));
            status = ExitFailure;
        } catch (const std::bad_alloc&) {
            Report(file, "Out of memory: the system would give no more");
            status = ExitFailure;
        } catch (const std::exception& error) {
            Report(file, error.what());
            status = ExitFailure;
        }
    }
    // A fragment that moved nothing in any FILE done is most often a typing
    // mistake (the letter case), which a script would not notice.
    if (done > 0 && !everyKindSkipped) {
        const std::string files = std::to_string(done) + (done == 1 ? " file" : " files");
        for (std::size_t k = 0; k < movedByFragment.size(); ++k)
            if (movedByFragment[k] == 0)
                Warn(command, Quoted(command.FragmentsAsGiven[k]) +
                                  (command.Pass == TPass::CommentOut
                                       ? " was found in no scanned object of " + files
                                       : " was found in no comment line to put back, in " + files));
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // The fragment is text in the locale's encoding, or in UTF-8 where the
    // arguments come as UTF-8 (ProgramArguments.h).
    std::setlocale(LC_ALL, "");
#ifdef _WIN32
    // A console of its own closes with the program: whatever the program
    // said stays until the user has read it. A wrong command line (a map
    // dropped onto the program) also says what the program is.
    const bool ownConsole = HasConsoleOfItsOwn();
    if (ownConsole)
        TitleOwnConsole();
    const int status = Run(argc, argv, ownConsole);
    if (ownConsole) {
        std::cout.flush();
        WaitForAKey(status == ExitUsage);
    }
    return status;
#else
    return Run(argc, argv, false);
#endif
}
