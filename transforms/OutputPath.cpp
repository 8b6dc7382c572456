#include "OutputPath.h"

namespace mpremark {

std::string OutputPathFor(const std::string& inputPath)
{
    return inputPath + "_out.mp";
}

}  // namespace mpremark
