#include "StdioFiles.h"

namespace mpremark {

std::unique_ptr<TInputFile> TStdioFiles::OpenInput(const std::string& path)
{
    if (path == "-")
        return StandardInput();
    return Files_.OpenInput(path);
}

std::unique_ptr<TOutputFile> TStdioFiles::CreateOutput(const std::string& path, const TInputFile& source)
{
    if (path == "-")
        return StandardOutput();
    return Files_.CreateOutput(path, source);
}

}  // namespace mpremark
