#pragma once
// mpremark's line transforms: the two passes over a map file in the Polish
// map format, and all they stand on (the line files, the scan settings and
// their line tests, the file layer). Portable C++17 over the standard
// library; the operating system is reached only through FileSystem.h.
//
// CommentOutLines moves, in every object of a scanned kind, the lines that
// hold the fragment out of the object, as comment lines ("; " in front) just
// before its header. UncommentLines moves such comment lines back into their
// object, without the comment mark, right after its header.
//
// Both read the input line by line (blank lines and leading blanks dropped)
// and write a new file with CR LF on every line; the input is never changed.
// The output replaces its name only when the pass has succeeded. A failure
// throws EInOutError and leaves no output and no partial file behind.
//
// A fragment given as text (settings.FragmentEncoding) is compared in the
// code page the map declares (MapFragment.h); one that code page cannot
// hold throws EFragmentError before any file is created.

#include "EInOutError.h"
#include "FileSystem.h"
#include "FragmentError.h"
#include "PassReport.h"
#include "ScanSettings.h"

#include <cstddef>
#include <string>

namespace mpremark {

struct TPassOptions {
    // Where to write; empty: the input path with "_out.mp" appended.
    std::string OutputPath;
    // The files to use; null: the operating system's.
    TFileSystem* Files = nullptr;
    // Bytes of held lines each holder keeps in memory before it spills; 0:
    // the holders' own bound (2 MiB).
    std::size_t HoldLimit = 0;
    // Bytes the input is read in and the output written in; 0: the line
    // files' own sizes. The output does not depend on it.
    std::size_t BlockSize = 0;
    // Where to say what the pass did, once it has succeeded; null: nowhere.
    TPassReport* Report = nullptr;
};

// Where a pass writes by default: the input path with "_out.mp" appended to
// the whole path, extension included ("city.mp" gives "city.mp_out.mp").
std::string OutputPathFor(const std::string& inputPath);

void CommentOutLines(const std::string& inputPath, const TScanSettings& settings,
                     const TPassOptions& options = TPassOptions());

void UncommentLines(const std::string& inputPath, const TScanSettings& settings,
                    const TPassOptions& options = TPassOptions());

// The two passes, for callers that choose one: the command's argument, the
// window's buttons.
enum class TPass { CommentOut, Uncomment };

// Runs the chosen pass.
void RunPass(TPass pass, const std::string& inputPath, const TScanSettings& settings,
             const TPassOptions& options = TPassOptions());

}  // namespace mpremark
