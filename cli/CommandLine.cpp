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

// The codes of the long options without a letter, past every letter.
enum : int { OptionRawFragment = 256, OptionVersion };

// The options, each described once: --help, the parser's tables and the
// messages of a wrong option are made from this.
struct TOption {
    int Value;             // its short letter, or an Option... code for a long option alone
    const char* Name;      // its long name
    const char* Argument;  // the name of its argument in the help, or nullptr
    const char* Text;      // what it does, @KINDS@ and @DEFAULT@ filled in

    bool HasLetter() const { return Value < OptionRawFragment; }
};
const TOption Options[] = {
    {'f', "fragment", "TEXT",
     "the text a line must contain, not trimmed (required; may be empty, then it matches no line); given again, "
     "a line that contains any of the TEXTs matches"},
    {OptionRawFragment, "raw-fragment", nullptr, "take the bytes of each TEXT as given, as no text"},
    {'s', "skip", "KINDS",
     "kinds of object to leave alone: a comma-separated subset of @KINDS@, in any case; given again, the kinds "
     "add up; empty scans all (default: @DEFAULT@)"},
    {'o', "output", "PATH",
     "write to PATH instead (one FILE only); - is standard output; a folder takes the output of each FILE under "
     "the FILE's own name"},
    {'v', "verbose", nullptr,
     "after each FILE, say on standard error what was done: the lines moved (by TEXT when there are several), "
     "the objects scanned, the lines with TEXT left in skipped kinds, the code page TEXT was matched in"},
    {'q', "quiet", nullptr,
     "no warnings: after the run, of a TEXT found in no FILE done; before it, of every kind skipped"},
#ifdef _WIN32
    {'h', "help", nullptr, "display this help and exit (/? too)"},
#else
    {'h', "help", nullptr, "display this help and exit"},
#endif
    {OptionVersion, "version", nullptr, "output version information and exit"},
};

constexpr std::size_t HelpWidth = 78;  // columns of a line of --help, at most
constexpr std::size_t OptionTextColumn = 24;

// The usage, kept as it is; then paragraphs, each filled to HelpWidth; a
// line that begins with two blanks (an example) is kept as it is.
const char* const Usage =
    "Usage: mpremark comment --fragment TEXT... [--raw-fragment] [--skip KINDS]\n"
    "                        [--output PATH] [--verbose] [--quiet] FILE...\n"
    "  or:  mpremark uncomment --fragment TEXT... [--raw-fragment] [--skip KINDS]\n"
    "                          [--output PATH] [--verbose] [--quiet] FILE...\n";
const char* const Introduction[] = {
    "Move the lines of map objects that contain TEXT into comment lines before each object (comment), or move "
    "such comment lines back into their objects (uncomment), in map source files in the Polish format (.mp).",
    "Each FILE is read and left unchanged; the result goes to FILE_out.mp.",
};
const char* const Details[] = {
    "With FILE -, read standard input and write standard output unless -o is given. Several FILEs are processed "
    "in turn. A repeated --output takes the last one. Several attributes go in one run, and the results of a "
    "folder of tiles into another folder under the tiles' own names:",
    "  mpremark comment -f Nas= -f KOATUU= city.mp",
#ifdef _WIN32
    "  mpremark comment -f Nas= -o build tiles\\*.mp",
    "An output of NUL or CON is written into the null device or the console as the result is made; any other "
    "output is replaced only when the whole file is done. An output that is a FILE of the run, or the output of "
    "an earlier FILE, by what the file is and not by how its path is spelled, fails that FILE.",
    "TEXT is Unicode text from the command line. Each FILE is read for the code page it declares (a CodePage= "
    "line before its first object), and TEXT is matched as that code page's bytes; a FILE that declares none, "
    "and --raw-fragment, take TEXT in the ANSI code page.",
    "The command expands * and ? in the last part of each FILE itself, as Windows programs do (not within "
    "double quotes; a pattern that matches no file fails on its own).",
#else
    "  mpremark comment -f Nas= -o build tiles/*.mp",
    "An output that is a FIFO, a device, a socket, /dev/stdout, /dev/stderr, /dev/fd/N or a link to one is "
    "written into as the result is made; any other output is replaced only when the whole file is done. An "
    "output that is a FILE of the run, or the output of an earlier FILE, by what the file is and not by how its "
    "path is spelled, fails that FILE.",
    "TEXT is text in the locale's encoding. Each FILE is read for the code page it declares (a CodePage= line "
    "before its first object), and TEXT is matched as that code page's bytes; a FILE that declares none is "
    "matched with TEXT as typed. In the C locale TEXT that is valid UTF-8 is taken as UTF-8 text, any other as "
    "bytes, as with --raw-fragment.",
#endif
    "Exit status: 0 if every file was done, 1 if a file failed, 2 if the command line was wrong.",
};

// text filled into lines of at most HelpWidth columns, the first going on
// from column (where help already ends), the others beginning with indent
// blanks; a word longer than a line has a line of its own.
void Fill(std::string& help, const std::string& text, std::size_t column, std::size_t indent)
{
    std::size_t at = 0;
    bool lineHasWord = false;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::size_t length = end - at;
        if (lineHasWord && column + 1 + length > HelpWidth) {
            help += "\n" + std::string(indent, ' ');
            column = indent;
            lineHasWord = false;
        }
        if (lineHasWord) {
            help += ' ';
            ++column;
        }
        help.append(text, at, length);
        column += length;
        lineHasWord = true;
        at = end + 1;
    }
    help += '\n';
}

// text with each @NAME@ of it replaced by value.
std::string Replaced(std::string text, const std::string& name, const std::string& value)
{
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
    return text;
}

void AddParagraphs(std::string& help, const char* const* begin, const char* const* end)
{
    for (const char* const* paragraph = begin; paragraph != end; ++paragraph) {
        const std::string text = *paragraph;
        // An example goes on from the paragraph before it, as it is.
        if (text.compare(0, 2, "  ") == 0) {
            help += text + '\n';
            continue;
        }
        help += '\n';
        Fill(help, text, 0, 0);
    }
}

std::string MadeHelpText()
{
    std::string help = Usage;
    AddParagraphs(help, std::begin(Introduction), std::end(Introduction));
    help += '\n';
    for (const TOption& option : Options) {
        std::string names = option.HasLetter() ? std::string("  -") + static_cast<char>(option.Value) + ", --"
                                               : std::string("      --");
        names += option.Name;
        if (option.Argument)
            names += std::string(" ") + option.Argument;
        const std::string text = Replaced(Replaced(option.Text, "@KINDS@", KindNames(", ")), "@DEFAULT@",
                                          KindNames(",", true));
        if (names.size() + 1 > OptionTextColumn) {
            help += names + '\n' + std::string(OptionTextColumn, ' ');
        } else {
            names.resize(OptionTextColumn, ' ');
            help += names;
        }
        Fill(help, text, OptionTextColumn, OptionTextColumn + 2);
    }
    AddParagraphs(help, std::begin(Details), std::end(Details));
    return help;
}

}  // namespace

const std::string& HelpText()
{
    static const std::string text = MadeHelpText();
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

// getopt_long's tables, made from Options. "-": operands come back in
// their place, as option 1; ":": a missing argument is told apart from an
// unknown option, and getopt says nothing itself.
std::string MadeShortOptions()
{
    std::string letters = "-:";
    for (const TOption& option : Options)
        if (option.HasLetter())
            letters += std::string(1, static_cast<char>(option.Value)) + (option.Argument ? ":" : "");
    return letters;
}

std::vector<option> MadeLongOptions()
{
    std::vector<option> options;
    for (const TOption& each : Options)
        options.push_back({each.Name, each.Argument ? required_argument : no_argument, nullptr, each.Value});
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

const std::string ShortOptions = MadeShortOptions();
const std::vector<option> LongOptions = MadeLongOptions();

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
    for (const option* each = LongOptions.data(); each->name; ++each) {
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

#ifdef _WIN32
    // "/?" asks for the help, as of any Windows program; no file has that
    // name there.
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "/?") {
            command.Action = TCommandLine::TAction::Help;
            return command;
        }
    }
#endif
    optind = 0;  // from the start, whatever was parsed before
    opterr = 0;
    for (;;) {
        const int found = getopt_long(argc, argv.data(), ShortOptions.c_str(), LongOptions.data(), nullptr);
        if (found == -1)
            break;
        switch (found) {
        case 1:
            operand(optarg);
            break;
        case 'h':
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
                throw EUsageError("with --raw-fragment, the fragment " + Quoted(fragment) + " must be written in " +
                                  error.Encoding() + ", which cannot hold it");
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
