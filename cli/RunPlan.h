#pragma once
// The outputs of a run, known before the first of them is made: each FILE's
// output and what it is, by identity (FileSystem.h), so that no output takes
// the place of a FILE of the run, or of an output an earlier FILE made,
// whatever the spelling of their paths.

#include "EInOutError.h"
#include "FileSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace mpremark {

struct TPlannedFile {
    std::string Input;   // the FILE as given; "-" is standard input
    std::string Output;  // where its pass writes; "-" is standard output
    TFileIdentity InputIdentity;
    TFileIdentity OutputIdentity;
    // Known before the run: the output's identity could not be told, and
    // the FILE fails with this.
    std::optional<EInOutError> Error;
};

// The FILEs with their outputs (outputs[i] for inputs[i]) and what each is.
std::vector<TPlannedFile> PlanRun(TFileSystem& files, const std::vector<std::string>& inputs,
                                  const std::vector<std::string>& outputs);

// Why FILE number i must not run, if it must not: its output is a FILE of
// the run (OutputIsInput, naming that FILE), or the output that a FILE
// before it made (made[j]) would be replaced (OutputOfThisRun, naming the
// output).
std::optional<EInOutError> ClashOf(const std::vector<TPlannedFile>& plan, std::size_t i,
                                   const std::vector<bool>& made);

}  // namespace mpremark
