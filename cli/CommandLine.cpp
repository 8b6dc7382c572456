#include "CommandLine.h"

#include "TextConversion.h"
#include "FragmentError.h"
#include "MapCodePage.h"

#include <algorithm>

#include <getopt.h>

namespace mpremark {

namespace {

// The names of the kinds, as --skip takes them, joined by separator: "poi,
// polyline, polygon"; only those skipped by default with onlySkipped.
std::string KindNames(const char* separator, bool onlySkipped = false)
{
    std::string names;
    for (const TObjectKind& kind : ObjectKinds)
        if (!onlySkipped || kind.SkippedAtStart)
            names += (names.empty() ? "" : separator) + std::string(kind.Name);
    return names;
}

const char* const HelpTemplate =
    "Usage: mpremark comment --fragment TEXT... [--raw-fragment] [--skip KINDS]\n"
    "                        [--output PATH] [--verbose] [--quiet] FILE...\n"
    "  or:  mpremark uncomment --fragment TEXT... [--raw-fragment] [--skip KINDS]\n"
    "                          [--output PATH] [--verbose] [--quiet] FILE...\n"
    "Move the lines of map objects that contain TEXT into comment lines before\n"
    "each object (comment), or move such comment lines back into their objects\n"
    "(uncomment), in map source files in the Polish format (.mp).\n"
    "\n"
    "Each FILE is read and left unchanged; the result goes to FILE_out.mp.\n"
    "\n"
    "  -f, --fragment TEXT   the text a line must contain, not trimmed (required;\n"
    "                          may be empty, then it matches no line); given\n"
    "                          again, a line that contains any of the TEXTs\n"
    "                          matches\n"
    "      --raw-fragment    take the bytes of each TEXT as given, as no text\n"
    "  -s, --skip KINDS      kinds of object to leave alone: a comma-separated\n"
    "                          subset of @KINDS@, in any case;\n"
    "                          given again, the kinds add up; empty scans all\n"
    "                          (default: @DEFAULT@)\n"
    "  -o, --output PATH     write to PATH instead (one FILE only); - is\n"
    "                          standard output; a folder takes the output of\n"
    "                          each FILE under the FILE's own name\n"
    "  -v, --verbose         after each FILE, say on standard error what was\n"
    "                          done: the lines moved (by TEXT when there are\n"
    "                          several), the objects scanned, the lines with\n"
    "                          TEXT left in skipped kinds, the code page TEXT\n"
    "                          was matched in\n"
    "  -q, --quiet           no warnings: after the run, of a TEXT found in no\n"
    "                          FILE done; before it, of every kind skipped\n"
    "      --help            display this help and exit\n"
    "      --version         output version information and exit\n"
    "\n"
    "With FILE -, read standard input and write standard output unless -o is\n"
    "given. Several FILEs are processed in turn. A repeated --output takes the\n"
    "last one. Several attributes go in one run, and the results of a folder\n"
    "of tiles into another folder under the tiles' own names:\n"
    "  mpremark comment -f Nas= -f KOATUU= city.mp\n"
    "  mpremark comment -f Nas= -o build tiles/*.mp\n"
    "\n"
    "An output that is a FIFO, a device, a socket, /dev/stdout, /dev/stderr,\n"
    "/dev/fd/N or a link to one is written into as the result is made; any\n"
    "other output is replaced only when the whole file is done. An output that\n"
    "is a FILE of the run, or the output of an earlier FILE, by what the file\n"
    "is and not by how its path is spelled, fails that FILE.\n"
    "\n"
    "TEXT is text in the locale's encoding. Each FILE is read for the code page\n"
    "it declares (a CodePage= line before its first object), and TEXT is\n"
    "matched as that code page's bytes; a FILE that declares none is matched\n"
    "with TEXT as typed. In the C locale TEXT that is valid UTF-8 is taken as\n"
    "UTF-8 text, any other as bytes, as with --raw-fragment. On Windows TEXT is\n"
    "Unicode text from the command line;\n"
    "a map that declares no code page, and --raw-fragment, take it in the\n"
    "ANSI code page.\n"
    "\n"
    "On Windows the command expands * and ? in the last part of each FILE\n"
    "itself, as Windows programs do (not within double quotes; a pattern that\n"
    "matches no file fails on its own), and an output of NUL or CON is\n"
    "written into the null device or the console.\n"
    "\n"
    "Exit status: 0 if every file was done, 1 if a file failed, 2 if the\n"
    "command line was wrong.\n";

// text with each @NAME@ of it replaced by value.
std::string Replaced(std::string text, const std::string& name, const std::string& value)
{
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
    return text;
}

}  // namespace

const std::string& HelpText()
{
    static const std::string text =
        Replaced(Replaced(HelpTemplate, "@KINDS@", KindNames(", ")), "@DEFAULT@", KindNames(",", true));
    return text;
}

void AddSkippedKinds(const std::string& kinds, TScanSettings& settings)
{
    if (kinds.empty())
        return;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = kinds.find(',', start);
        const std::string kind = kinds.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t known = KindNamed(kind);
        if (known == ObjectKindCount)
            throw EUsageError("invalid kind '" + kind + "' in --skip (use " + KindNames(", ") + ")");
        settings.Skip[known] = true;
        if (comma == std::string::npos)
            return;
        start = comma + 1;
    }
}

namespace {

// The options, for getopt_long: the short ones, and the long ones with the
// short letter they stand for or one of these.
enum : int { OptionRawFragment = 256, OptionHelp, OptionVersion };
// "-": operands come back in their place, as option 1 ; ":": a missing
// argument is told apart from an unknown option, and getopt says nothing
// itself.
const char* const ShortOptions = "-:f:s:o:vq";
const option LongOptions[] = {
    {"fragment", required_argument, nullptr, 'f'},
    {"raw-fragment", no_argument, nullptr, OptionRawFragment},
    {"skip", required_argument, nullptr, 's'},
    {"output", required_argument, nullptr, 'o'},
    {"verbose", no_argument, nullptr, 'v'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, OptionHelp},
    {"version", no_argument, nullptr, OptionVersion},
    {nullptr, 0, nullptr, 0},
};

// What getopt_long found wrong with argument (the one it looked at last),
// in its own words; shortOption is the short letter it names (optopt).
std::string OptionError(const std::string& argument, int shortOption, bool missingArgument)
{
    if (argument.compare(0, 2, "--") != 0) {
        const std::string letter(1, static_cast<char>(shortOption));
        return missingArgument ? "option requires an argument -- '" + letter + "'"
                               : "invalid option -- '" + letter + "'";
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    std::vector<const option*> matches;
    for (const option* each = LongOptions; each->name; ++each) {
        if (each->name == name) {
            matches = {each};
            break;
        }
        if (std::string(each->name).compare(0, name.size(), name) == 0)
            matches.push_back(each);
    }
    const std::string given = "'--" + name + "'";
    if (matches.empty())
        return "unrecognized option " + given;
    if (matches.size() > 1) {
        std::string possibilities;
        for (const option* match : matches)
            possibilities += " '--" + std::string(match->name) + "'";
        return "option " + given + " is ambiguous; possibilities:" + possibilities;
    }
    // Told by the option itself: not every getopt_long tells the two apart.
    const std::string named = "option '--" + std::string(matches.front()->name) + "'";
    if (matches.front()->has_arg == no_argument && equals != std::string::npos)
        return named + " doesn't allow an argument";
    return named + " requires an argument";
}

}  // namespace

std::string Quoted(const std::string& fragment)
{
    return "\"" + fragment + "\"";
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments, TTextEncoding encoding)
{
    TCommandLine command;
    bool haveCommand = false;
    bool haveFragment = false;
    bool haveSkip = false;
    bool rawFragment = false;
    // An argument vector as getopt_long takes it, over copies of the
    // arguments; it reorders nothing, as operands come back in their place.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv = {const_cast<char*>("mpremark")};
    for (std::string& copy : copies)
        argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);
    const auto positionOf = [&argv](const char* argument) {
        for (std::size_t i = 1; argv[i]; ++i)
            if (argv[i] == argument)
                return i - 1;
        return std::size_t(0);
    };
    const auto operand = [&](const char* argument) {
        const std::string text = argument;
        if (!haveCommand) {
            if (text == "comment")
                command.Pass = TPass::CommentOut;
            else if (text == "uncomment")
                command.Pass = TPass::Uncomment;
            else
                throw EUsageError("unknown command '" + text + "' (use comment or uncomment)");
            haveCommand = true;
        } else {
            command.Files.push_back(text);
            command.FilePositions.push_back(positionOf(argument));
        }
    };

    optind = 0;  // from the start, whatever was parsed before
    opterr = 0;
    for (;;) {
        const int found = getopt_long(argc, argv.data(), ShortOptions, LongOptions, nullptr);
        if (found == -1)
            break;
        switch (found) {
        case 1:
            operand(optarg);
            break;
        case OptionHelp:
            command.Action = TCommandLine::TAction::Help;
            return command;
        case OptionVersion:
            command.Action = TCommandLine::TAction::Version;
            return command;
        case 'f':
            // Each fragment once: one given again adds nothing.
            if (std::find(command.FragmentsAsGiven.begin(), command.FragmentsAsGiven.end(), optarg) ==
                command.FragmentsAsGiven.end()) {
                command.Settings.Fragments.push_back(optarg);
                command.FragmentsAsGiven.push_back(optarg);
            }
            haveFragment = true;
            break;
        case OptionRawFragment:
            rawFragment = true;
            break;
        case 'v':
            command.Verbose = true;
            break;
        case 'q':
            command.Quiet = true;
            break;
        case 's':
            // The first list takes the place of the default; later ones add.
            if (!haveSkip)
                command.Settings.Skip = TKindFlags{};
            haveSkip = true;
            AddSkippedKinds(optarg, command.Settings);
            break;
        case 'o':
            if (*optarg == '\0')
                throw EUsageError("option '--output' needs a file name");
            command.OutputPath = optarg;
            command.HasOutput = true;
            break;
        default:  // '?' or ':'
            throw EUsageError(OptionError(argv[optind - 1], optopt, found == ':'));
        }
    }
    // After "--", every argument is an operand.
    for (int i = optind; i < argc; ++i)
        operand(argv[i]);
    if (!haveCommand)
        throw EUsageError("missing command (comment or uncomment)");
    if (!haveFragment)
        throw EUsageError("missing --fragment");
    if (command.Files.empty())
        throw EUsageError("missing file operand");
    if (rawFragment && encoding == TTextEncoding::Utf8) {
        // Arguments that came as Unicode (Windows' wide command line) have
        // no bytes of their own: TEXT's bytes are those of the system's own
        // 8-bit encoding, as a program that takes its arguments as bytes
        // gets them (on Windows, the ANSI code page's).
        for (std::string& fragment : command.Settings.Fragments) {
            try {
                fragment = TextInCodePage(fragment, TTextEncoding::Utf8, CodePageNotDeclared);
            } catch (const EFragmentError& error) {
                throw EUsageError("with --raw-fragment, the fragment" +
                                  (command.FragmentsAsGiven.size() > 1 ? " " + Quoted(fragment) : "") +
                                  " must be written in " + error.Encoding() + ", which cannot hold it");
            }
        }
    }
    command.Settings.FragmentEncoding = rawFragment ? TTextEncoding::Bytes : encoding;
    for (const std::string& fragment : command.Settings.Fragments) {
        try {
            CheckText(fragment, command.Settings.FragmentEncoding);
        } catch (const EFragmentError& error) {
            throw EUsageError("the fragment" + (command.FragmentsAsGiven.size() > 1 ? " " + Quoted(fragment) : "") +
                              " is not valid text in " + error.Encoding() +
                              "; to give its bytes as they are, use --raw-fragment");
        }
    }
    return command;
}

}  // namespace mpremark
