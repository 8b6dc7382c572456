// The uncomment pass: in the span of every object of a scanned kind, each
// comment line with the fragment loses its comment mark (";" and one space
// after it) and comes back into the object as one of its first lines, right
// after its header, in the order read.
//
// The place matters to a map compiler: keys such as EndLevel= or Levels= of
// a point, or a contour's Label= under Elevation=M, are read for the Data
// lines that follow them only. Comment-out takes the lines out from anywhere
// in the object and puts them just before its header; uncomment puts them
// just after it, ahead of every Data line.
//
// A span is the run of lines after one end line (or from the start) through
// the next end line. Commented matches found before the span's first scanned
// header are held, with the lines after them, until it is known whether the
// span has one: at the header the other held lines go out first, then the
// header, then the matches uncommented; at an end line (or the end of the
// input) without one, every held line goes out unchanged, where it stood.
// Each line is tested once, as it is read: from the first such match on, the
// lines are held both as read and sorted (the matches uncommented, the others
// apart), and the header or the end line keeps the one form and drops the
// other. A commented match inside the object, after its header, is
// uncommented where it stands. For example, with the fragment "Nas=" and
// point objects scanned:
//
//   ; cafe              ; cafe
//   ; Nas=1200          [POI]
//   [POI]         ->    Nas=1200
//   Label=Cafe          Label=Cafe
//   Data0=(1,2)         Data0=(1,2)
//   [END]               [END]
//
// Every other line, a line with the fragment that is no comment included,
// goes out as read, where it stands. With several fragments, a comment line
// that holds any of them is moved. A comment line whose text, put back,
// would begin with "[" stays a comment, so that no section is added.

#include "Passes.h"

#include "HeldLines.h"
#include "PassFiles.h"

#include <algorithm>
#include <vector>

namespace mpremark {

namespace {

// The line without its ";" and one space after it, if there is one.
std::string_view Uncommented(std::string_view commentLine)
{
    commentLine.remove_prefix(1);
    if (!commentLine.empty() && commentLine.front() == ' ')
        commentLine.remove_prefix(1);
    return commentLine;
}

// Whether the line, put back, would begin a section or end one: after its
// blanks it begins with "[", as a map compiler reads it.
bool WouldBeSectionLine(std::string_view restored)
{
    while (!restored.empty() && static_cast<unsigned char>(restored.front()) <= 32)
        restored.remove_prefix(1);
    return !restored.empty() && restored.front() == TagStart;
}

// The number of the first fragment a comment line holds, with the line as
// it is put back in restored; NoFragment when the line is no comment line
// with a fragment, or one that put back would add a section.
std::size_t CommentedMatch(std::string_view line, const TFragmentTest& fragments, std::size_t onlyAt,
                           std::string_view& restored)
{
    if (line.front() != ';')
        return NoFragment;
    const std::size_t fragment = FragmentIn(line, fragments, onlyAt);
    if (fragment == NoFragment)
        return NoFragment;
    restored = Uncommented(line);
    return WouldBeSectionLine(restored) ? NoFragment : fragment;
}

// The held lines of a span without a scanned header go out unchanged, where
// they stood.
void WriteAsRead(THeldLines& asRead, THeldLines& others, THeldLines& restored, TLineWriter& output)
{
    asRead.WriteTo(output);
    others.Clear();
    restored.Clear();
}

}  // namespace

void UncommentLines(const std::string& inputPath, const TScanSettings& typedSettings,
                    const TPassOptions& options)
{
    TPassFiles pass(inputPath, typedSettings, options);
    TLineReader& input = pass.Input;
    TLineWriter& output = pass.Output;
    THeldLines asRead(pass.Files, pass.HoldLimit);    // from a match before the header on
    THeldLines others(pass.Files, pass.HoldLimit);    // the same but the matches
    THeldLines restored(pass.Files, pass.HoldLimit);  // the matches uncommented, for the header
    const unsigned scannedHeaders = pass.ScannedHeaders();
    const unsigned skippedHeaders = pass.SkippedHeaders();
    TPassReport report = pass.NewReport();
    long long* const movedByFragment = report.LinesMovedByFragment.data();
    // The held matches by fragment, counted as moved at the header.
    std::vector<long long> heldCounts(report.LinesMovedByFragment.size(), 0);
    long long* const heldByFragment = heldCounts.data();
    const std::size_t fragmentCount = heldCounts.size();

    bool inObject = false;
    long long heldMatches = 0;          // in restored
    bool spanHasSkippedHeader = false;  // its held matches stay, and are counted
    bool objectChanged = false;         // a line went into the object
    // Lines that are no scanned header, no end line and have not the
    // fragment go out where they stand, or wait with the held ones: they
    // come many at once, as runs, each most often with the line that ended
    // it.
    TLineReader::TRun run;
    while (input.ReadRun(pass.Sieve, run)) {
        if (!run.PlainLines.empty()) {
            if (!asRead.Empty()) {
                asRead.AddLines(run.PlainLines);
                others.AddLines(run.PlainLines);
            } else {
                output.WriteLines(run.PlainLines);
            }
        }
        if (!run.HasLine)
            continue;

        const std::string_view line = run.Line;
        const TSectionLine section = SectionLineOf(line);
        if (!inObject && IsScannedHeader(section, scannedHeaders)) {
            // The lines held before it, then the header, then the matches
            // held before it, uncommented: the object's first lines.
            others.WriteTo(output);
            asRead.Clear();
            output.WriteLine(line);
            restored.WriteTo(output);
            inObject = true;
            ++report.ObjectsScanned;
            if (heldMatches != 0) {
                for (std::size_t i = 0; i < fragmentCount; ++i) {
                    movedByFragment[i] += heldByFragment[i];
                    heldByFragment[i] = 0;
                }
            }
            objectChanged = heldMatches != 0;
            report.ObjectsChanged += objectChanged;
            heldMatches = 0;
            spanHasSkippedHeader = false;
            continue;
        }
        spanHasSkippedHeader |= (section.Found & skippedHeaders) != 0;

        std::string_view uncommented;
        const std::size_t fragment = CommentedMatch(line, pass.Fragments, run.CaughtAt, uncommented);
        if (fragment != NoFragment) {
            if (inObject) {
                output.WriteLine(uncommented);  // already in its object
                ++movedByFragment[fragment];
                report.ObjectsChanged += !objectChanged;
                objectChanged = true;
            } else {
                asRead.Add(line);
                restored.Add(uncommented);
                ++heldMatches;
                ++heldByFragment[fragment];
            }
            continue;
        }

        if (IsEndLine(section)) {
            if (!inObject) {
                // No scanned header in this span.
                report.SkippedKindLines += spanHasSkippedHeader ? heldMatches : 0;
                WriteAsRead(asRead, others, restored, output);
            }
            output.WriteLine(line);
            inObject = false;
            if (heldMatches != 0)
                std::fill(heldByFragment, heldByFragment + fragmentCount, 0);
            heldMatches = 0;
            spanHasSkippedHeader = false;
        } else if (!asRead.Empty()) {
            asRead.Add(line);
            others.Add(line);
        } else {
            output.WriteLine(line);
        }
    }
    // Held matches of a span without a scanned header stay where they stood.
    // (Inside an object nothing is held: its matches went out after its
    // header.)
    report.SkippedKindLines += spanHasSkippedHeader ? heldMatches : 0;
    WriteAsRead(asRead, others, restored, output);
    pass.Close(report);
}

}  // namespace mpremark
