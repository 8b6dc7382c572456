#pragma once
// What both passes set up, open and close alike. Opening goes in the order
// that keeps the output rules: the input first (when it cannot be opened,
// nothing is created); then the fragment made the map's own bytes (one its
// code page cannot hold stops the pass before anything is created); then
// the new output. Closing closes the input, puts the output in place and
// hands the report on. A pass that stops on an error leaves by its
// destructor: every file is closed, and the new output is gone.

#include "FileSystem.h"
#include "LineReader.h"
#include "LineSieve.h"
#include "LineWriter.h"
#include "Passes.h"
#include "ScanSettings.h"

#include <cstddef>
#include <string>

namespace mpremark {

struct TPassFiles {
    TPassFiles(const std::string& inputPath, const TScanSettings& typedSettings, const TPassOptions& options);

    // A report with nothing counted yet, and a count of the lines moved
    // for each fragment: a pass counts them only by fragment.
    TPassReport NewReport() const;
    // Closes the input, then puts the output in place; then gives the
    // caller report, if asked (TPassOptions::Report), with LinesMoved the
    // sum of the counts by fragment and the code page.
    void Close(TPassReport& report);

    TFileSystem& Files;
    // Bytes of held lines each holder of the pass keeps in memory.
    const std::size_t HoldLimit;
    TLineReader Input;
    // The code page the map declares, looked for when a report is asked
    // for (TPassReport::CodePage).
    int CodePage = TPassReport::FragmentAsBytes;
    // The settings with the fragment as the bytes of the map's code page.
    const TScanSettings Settings;
    // Its fragments as the line tests take them, read by the passes from
    // here at each line they test.
    const TFragmentTest Fragments;
    // The lines the passes look at.
    const TLineSieve Sieve;
    // The headers of the kinds scanned and skipped (TSectionLine bits),
    // worked out where the pass uses them, so that the compiler knows
    // them as well as the pass does.
    unsigned ScannedHeaders() const { return mpremark::ScannedHeaders(Settings); }
    unsigned SkippedHeaders() const { return mpremark::SkippedHeaders(Settings); }
    TLineWriter Output;

private:
    TPassReport* const ReportTo;
};

}  // namespace mpremark
