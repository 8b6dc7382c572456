// The comment-out pass: in every object of a scanned kind, each line with the
// fragment leaves the object and comes out as a comment line ("; " and the
// line) just before the object's header.
//
// With several fragments, a line that holds any of them is moved. A section
// line (a header, an end line, another section's line) is never moved,
// whatever it holds.
//
// A span is the run of lines after one end line (or from the start) through
// the next end line. Its lines before the first scanned header go straight to
// the output; from that header on they are held until the span's end line,
// and the matching lines among them are held apart, as comment lines. At the
// end line the comment lines go out first, in the order read, then the held
// lines, end line included. For example, with the fragment "Nas=" and point
// objects scanned:
//
//   ; cafe              ; cafe
//   [POI]               ; Nas=1200
//   Label=Cafe    ->    [POI]
//   Nas=1200            Label=Cafe
//   [END]               [END]

#include "Passes.h"

#include "HeldLines.h"
#include "PassFiles.h"

namespace mpremark {

void CommentOutLines(const std::string& inputPath, const TScanSettings& typedSettings,
                     const TPassOptions& options)
{
    TPassFiles pass(inputPath, typedSettings, options);
    TLineReader& input = pass.Input;
    TLineWriter& output = pass.Output;
    THeldLines comments(pass.Files, pass.HoldLimit);
    THeldLines held(pass.Files, pass.HoldLimit);
    const unsigned scannedHeaders = pass.ScannedHeaders();
    const unsigned skippedHeaders = pass.SkippedHeaders();
    TPassReport report = pass.NewReport();
    long long* const movedByFragment = report.LinesMovedByFragment.data();

    bool inObject = false;
    bool inSkippedObject = false;  // its matching lines stay, and are counted
    // Lines that are no scanned header, no end line and have not the
    // fragment stay with the lines around them: they come many at once, as
    // runs, each most often with the line that ended it.
    TLineReader::TRun run;
    while (input.ReadRun(pass.Sieve, run)) {
        if (!run.PlainLines.empty()) {
            if (inObject)
                held.AddLines(run.PlainLines);
            else
                output.WriteLines(run.PlainLines);
        }
        if (!run.HasLine)
            continue;

        const std::string_view line = run.Line;
        const TSectionLine section = SectionLineOf(line);
        if (IsScannedHeader(section, scannedHeaders)) {
            report.ObjectsScanned += !inObject;
            inObject = true;  // only an end line clears it
        } else if (section.Found & skippedHeaders) {
            inSkippedObject = true;
        }

        const std::size_t fragment = MatchingFragment(line, section, pass.Fragments, run.CaughtAt);
        if (inObject && fragment != NoFragment) {
            comments.Add(line, "; ");
            ++movedByFragment[fragment];
        } else if (inObject) {
            held.Add(line);
        } else {
            report.SkippedKindLines += inSkippedObject && fragment != NoFragment;
            output.WriteLine(line);
        }

        if (IsEndLine(section)) {
            inObject = false;
            inSkippedObject = false;
            report.ObjectsChanged += !comments.Empty();
            comments.WriteTo(output);
            held.WriteTo(output);
        }
    }
    // An object whose end line never came still comes out whole.
    report.ObjectsChanged += !comments.Empty();
    comments.WriteTo(output);
    held.WriteTo(output);

    pass.Close(report);
}

}  // namespace mpremark
