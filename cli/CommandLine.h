#pragma once
// The command line of mpremark, parsed apart from the work it asks for.

#include "Passes.h"
#include "ScanSettings.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace mpremark {

// A command line that cannot be run; the message says why.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TCommandLine {
    enum class TAction { Run, Help, Version };

    TAction Action = TAction::Run;
    TPass Pass = TPass::CommentOut;
    // The fragments are Settings.Fragments: the values of --fragment in the
    // order given, each once.
    TScanSettings Settings;
    // The same fragments as they were given (text in the arguments'
    // encoding), for messages.
    std::vector<std::string> FragmentsAsGiven;
    bool HasOutput = false;
    std::string OutputPath;           // with HasOutput; "-" is standard output
    bool Verbose = false;             // say what each pass did
    bool Quiet = false;               // no warnings
    std::vector<std::string> Files;   // "-" is standard input
    std::vector<std::size_t> FilePositions;  // of each FILE among the arguments
};

// Parses the arguments after the program name, text in encoding (that of
// ProgramArguments, ProgramArguments.h); throws EUsageError.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              TTextEncoding encoding = TTextEncoding::Locale);

// Sets the skip flag of each kind in a comma-separated list of their names
// (ObjectKinds), in any letter case; an empty list sets none. Throws
// EUsageError for any other item, an empty one included.
void AddSkippedKinds(const std::string& kinds, TScanSettings& settings);

// A fragment as messages name it: in double quotes.
std::string Quoted(const std::string& fragment);

// What --help prints.
const std::string& HelpText();

}  // namespace mpremark
