#include "FormPass.h"

#include "FormLayout.h"

#include <exception>
#include <new>

namespace mpremark {

namespace {

// The captions of the kinds scanned (or skipped), as their boxes show them:
// "POLYLINE, POLYGON".
std::string Captions(const TKindFlags& skip, bool skipped)
{
    std::string captions;
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind)
        if (skip[kind] == skipped)
            captions += (captions.empty() ? "" : ", ") + std::string(ObjectKinds[kind].Caption);
    return captions;
}

// "1 line with it stands", "2 lines with it stand".
std::string LinesWithItStand(long long count, const char* what)
{
    return std::to_string(count) + " " + what + (count == 1 ? " with it stands" : "s with it stand");
}

// A blank typed at either end of the fragment, which counts as any other
// character: " (this one ends with a blank)"; empty when there is none.
std::string EdgeBlanks(const std::string& fragment)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool begins = !fragment.empty() && blank(fragment.front());
    const bool ends = !fragment.empty() && blank(fragment.back());
    if (!begins && !ends)
        return std::string();
    return std::string(" (this one ") + (begins && ends ? "begins and ends" : begins ? "begins" : "ends") +
           " with a blank)";
}

}  // namespace

TScanSettings ScanSettingsFrom(const TFormControls& controls)
{
    TScanSettings settings;
    settings.Fragments = {controls.FragmentText};
    settings.FragmentEncoding = TTextEncoding::Utf8;
    settings.Skip = controls.Skip;
    return settings;
}

std::string FileErrorText(const EInOutError& error, const std::string& mapPath)
{
    return MessageWithSystemWords(error) + "\n" + FileNamedBy(error, mapPath);
}

std::string NoLineMovedText(TPass pass, const TFormControls& controls, const TPassReport& report,
                            const std::string& outputPath)
{
    const bool commentOut = pass == TPass::CommentOut;
    const std::string scanned = Captions(controls.Skip, false);
    const bool everyKindSkipped = scanned.empty();
    std::string text = commentOut ? "No line was commented out.\n" : "No line was put back.\n";
    text += "Fragment: \"" + controls.FragmentText + "\"; kinds scanned: " +
            (everyKindSkipped ? "no kind" : scanned) + ".\n";

    // What most likely went wrong, as the command's --verbose shows it.
    const bool emptyFragment = controls.FragmentText.empty();
    if (emptyFragment)
        text += "An empty fragment matches nothing.\n";
    if (everyKindSkipped)
        text += std::string("All kinds are skipped: untick one under \"") + FormControl("GroupBox1").Text +
                "\".\n";
    if (!emptyFragment) {
        if (report.SkippedKindLines > 0)
            text += LinesWithItStand(report.SkippedKindLines, commentOut ? "line" : "commented line") +
                    (commentOut ? " in" : " before") + " objects of kinds left alone: " +
                    Captions(controls.Skip, true) + ".\n";
        else if (!everyKindSkipped && report.ObjectsScanned == 0)
            text += "The map has no object of the kinds scanned.\n";
        else if (const std::string blanks = EdgeBlanks(controls.FragmentText); !blanks.empty())
            text += "Letter case and blanks matter: type the fragment as the map writes it" + blanks + ".\n";
        else
            text += "Letter case matters: type the fragment as the map writes it.\n";
    }
    return text + "The output file was still written:\n" + outputPath;
}

TFormPassResult RunFormPass(TPass pass, const std::string& path, const TFormControls& controls,
                            const TPassOptions& options)
{
    TFormPassResult result;
    result.Outcome = TFormPassResult::TOutcome::Failed;
    try {
        TPassReport ownReport;
        TPassReport& report = options.Report ? *options.Report : ownReport;
        TPassOptions withReport = options;
        withReport.Report = &report;
        RunPass(pass, path, ScanSettingsFrom(controls), withReport);
        if (report.LinesMoved != 0) {
            result.Outcome = TFormPassResult::TOutcome::LinesMoved;
            return result;
        }
        result.Outcome = TFormPassResult::TOutcome::NoLineMoved;
        result.Text = NoLineMovedText(pass, controls, report,
                                      options.OutputPath.empty() ? OutputPathFor(path) : options.OutputPath);
    } catch (const EInOutError& error) {
        result.Text = FileErrorText(error, path);
    } catch (const std::bad_alloc&) {
        result.Text = "Out of memory: the system would give no more.\n" + path;
    } catch (const std::exception& error) {
        // The other error of the passes is EFragmentError, for a fragment
        // the map's code page cannot hold; anything else is shown the same
        // way rather than ending the program.
        result.Text = WithFullStop(error.what()) + "\n" + path;
    }
    return result;
}

}  // namespace mpremark
