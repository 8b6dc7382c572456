/*
 * Takes argv as it stands and writes messages to standard error unchanged, with no conversion of
 * encoding.
 */
#include "ProgramArguments.h"

#include <iostream>

namespace mpremark {

TProgramArguments ProgramArguments(int argc, char** argv)
{
    TProgramArguments result;
    if (argc > 1)
        result.Arguments.assign(argv + 1, argv + argc);
    return result;
}

void WriteMessage(const std::string& text)
{
    std::cerr << text << std::flush;
}

}  // namespace mpremark
