#pragma once
// Either pass, chosen by a value, for the tests and fuzz targets that treat
// both alike.

#include "Passes.h"

#include <string>

namespace mpremark::test {

enum class TPass { CommentOut, Uncomment };

inline void RunPass(TPass pass, const std::string& path, const TScanSettings& settings, const TPassOptions& options)
{
    if (pass == TPass::CommentOut)
        CommentOutLines(path, settings, options);
    else
        UncommentLines(path, settings, options);
}

}  // namespace mpremark::test
