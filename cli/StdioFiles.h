#pragma once
// The files of the command: the system's, where the name "-" stands for
// standard input (read) and standard output (written).

#include "FileSystem.h"

namespace mpremark {

class TStdioFiles : public TFileSystem {
public:
    explicit TStdioFiles(TFileSystem& files) : Files_(files) {}
    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override;
    // Standard output cannot be put in place or taken back: what a failed
    // pass wrote to it stays written.
    // Refused, as any output, when standard output is the input's file.
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) override;
    std::unique_ptr<TScratchFile> CreateScratch() override { return Files_.CreateScratch(); }
    TFileIdentity InputIdentity(const std::string& path) override;
    TFileIdentity OutputIdentity(const std::string& path) override;
    // "-" is no folder.
    bool IsExistingFolder(const std::string& path) override { return path != "-" && Files_.IsExistingFolder(path); }

private:
    TFileSystem& Files_;
};

}  // namespace mpremark
