#include "Passes.h"

namespace mpremark {

void RunPass(TPass pass, const std::string& inputPath, const TScanSettings& settings, const TPassOptions& options)
{
    switch (pass) {
    case TPass::CommentOut:
        CommentOutLines(inputPath, settings, options);
        return;
    case TPass::Uncomment:
        UncommentLines(inputPath, settings, options);
        return;
    }
}

}  // namespace mpremark
