#include "StdioFiles.h"

#include "EInOutError.h"

namespace mpremark {

std::unique_ptr<TInputFile> TStdioFiles::OpenInput(const std::string& path)
{
    if (path == "-")
        return StandardInput();
    return Files_.OpenInput(path);
}

std::unique_ptr<TOutputFile> TStdioFiles::CreateOutput(const std::string& path, const TInputFile& source)
{
    if (path != "-")
        return Files_.CreateOutput(path, source);
    if (StandardOutputIdentity().Same(source.Identity()))
        throw EInOutError(EInOutError::TCause::OutputIsInput, 0, source.Path());
    return StandardOutput();
}

TFileIdentity TStdioFiles::InputIdentity(const std::string& path)
{
    return path == "-" ? StandardInput()->Identity() : Files_.InputIdentity(path);
}

TFileIdentity TStdioFiles::OutputIdentity(const std::string& path)
{
    return path == "-" ? StandardOutputIdentity() : Files_.OutputIdentity(path);
}

}  // namespace mpremark
