#include "PassSummary.h"

#include "CommandLine.h"
#include "MapCodePage.h"

namespace mpremark {

namespace {

// "1 line", "2 lines"; "no line" for none when noneWord is set.
std::string Count(long long count, const char* what, bool noneWord = false)
{
    if (count == 0 && noneWord)
        return std::string("no ") + what;
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The kinds, by their names for --skip, that are scanned (or skipped).
std::string Kinds(const TScanSettings& settings, bool skipped)
{
    std::string kinds;
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind)
        if (settings.Skip[kind] == skipped)
            kinds += (kinds.empty() ? "" : ", ") + std::string(ObjectKinds[kind].Name);
    return kinds;
}

}  // namespace

std::string PassSummary(TPass pass, const std::string& input, const std::string& output,
                        const TScanSettings& settings, const std::vector<std::string>& fragments,
                        const TPassReport& report)
{
    const bool commentOut = pass == TPass::CommentOut;
    const bool several = fragments.size() > 1;
    std::string summary = input + " -> " + output + ": ";
    summary += Count(report.LinesMoved, "line", true);
    summary += commentOut ? " commented out" : " put back";
    if (report.LinesMoved != 0)
        summary += (commentOut ? " of " : " into ") + Count(report.ObjectsChanged, "object");
    if (several) {
        std::string byFragment;
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            const long long moved = i < report.LinesMovedByFragment.size() ? report.LinesMovedByFragment[i] : 0;
            byFragment += (i ? ", " : "") + std::to_string(moved) + " with " + Quoted(fragments[i]);
        }
        summary += " (" + byFragment + ")";
    }

    const std::string scanned = Kinds(settings, false);
    summary += "; scanned " + Count(report.ObjectsScanned, "object") + " (" +
               (scanned.empty() ? "no kind" : scanned) + ")";

    const std::string skipped = Kinds(settings, true);
    if (skipped.empty())
        summary += "; no kind skipped";
    else
        summary += "; skipped " + skipped + ": " +
                   Count(report.SkippedKindLines, commentOut ? "line" : "commented line") +
                   (several ? " with a fragment left alone" : " with the fragment left alone");

    // Where the fragment's bytes came from: a code page line that is not
    // found leaves the fragment as typed.
    const char* const fragment = several ? "the fragments" : "the fragment";
    if (report.CodePage == TPassReport::FragmentAsBytes)
        return summary + "; " + fragment + " taken as bytes";
    if (report.CodePage == CodePageNotDeclared)
        return summary + "; no code page declared, " + fragment + " taken as typed";
    return summary + "; code page " + std::to_string(report.CodePage);
}

}  // namespace mpremark
