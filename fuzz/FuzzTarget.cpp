// A libFuzzer target: one fuzz input through the checks of FuzzChecks.h.
// Built once per target, with MPREMARK_FUZZ_TARGET naming what it checks:
// 0 the line files, 1 comment-out, 2 uncomment.

#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace mpremark;
    using namespace mpremark::check;
    TFuzzInput input;
    if (!ParseFuzzInput(data, size, input))
        return 0;
#if MPREMARK_FUZZ_TARGET == 0
    const std::string failure = CheckLineFiles(input);
#elif MPREMARK_FUZZ_TARGET == 1
    const std::string failure = CheckPass(TPass::CommentOut, input);
#else
    const std::string failure = CheckPass(TPass::Uncomment, input);
#endif
    if (!failure.empty()) {
        std::fprintf(stderr, "\nmpremark property broken: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
