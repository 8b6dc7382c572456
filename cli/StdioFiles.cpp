#include "StdioFiles.h"

#include "PosixFileSystem.h"

#include <unistd.h>

namespace mpremark {

namespace {

class TStandardInput : public TInputFile {
public:
    std::size_t Read(char* buffer, std::size_t size) override
    {
        return ReadFromDescriptor(STDIN_FILENO, buffer, size, "-");
    }
};

class TStandardOutput : public TOutputFile {
public:
    void Write(const char* data, std::size_t size) override
    {
        WriteToDescriptor(STDOUT_FILENO, data, size, "-");
    }
    void Commit() override {}
};

}  // namespace

std::unique_ptr<TInputFile> TStdioFiles::OpenInput(const std::string& path)
{
    if (path == "-")
        return std::make_unique<TStandardInput>();
    return Files_.OpenInput(path);
}

std::unique_ptr<TOutputFile> TStdioFiles::CreateOutput(const std::string& path, const TInputFile& source)
{
    if (path == "-")
        return std::make_unique<TStandardOutput>();
    return Files_.CreateOutput(path, source);
}

}  // namespace mpremark
