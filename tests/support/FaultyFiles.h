#pragma once
// A file layer over another that counts every operation a pass asks of it
// and can make any one of them fail: the n-th of all, or the n-th of one
// kind. The failure is an EInOutError of its own (code 1000 + the kind), so
// that a check can tell it came out of the pass unchanged.

#include "EInOutError.h"
#include "FileSystem.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace mpremark::test {

enum class TOperation {
    OpenInput,
    ReadInput,
    CreateOutput,
    WriteOutput,
    CommitOutput,
    CreateScratch,
    WriteScratch,
    ReadScratch,
    RewindScratch,
    ClearScratch,
    Count
};

inline const char* NameOf(TOperation operation)
{
    static const char* const names[] = {"open input",     "read input",     "create output", "write output",
                                        "commit output",  "create scratch", "write scratch", "read scratch",
                                        "rewind scratch", "clear scratch"};
    return names[static_cast<int>(operation)];
}

inline EInOutError InjectedFault(TOperation operation)
{
    return EInOutError(EInOutError::TCause::Other, 1000 + static_cast<int>(operation));
}

class TFaultyFiles : public TFileSystem {
public:
    explicit TFaultyFiles(TFileSystem& inner) : Inner_(inner) {}

    // Operations tried so far, by kind and in all.
    std::array<long, static_cast<int>(TOperation::Count)> Done{};
    long DoneInAll = 0;

    // Which one fails (counting from 0); -1: none.
    long FailAtInAll = -1;
    TOperation FailKind = TOperation::Count;
    long FailAtOfKind = -1;
    // The operation that was made to fail, if one was.
    bool Failed = false;
    TOperation FailedOperation = TOperation::Count;

    long DoneOf(TOperation operation) const { return Done[static_cast<int>(operation)]; }

    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override
    {
        Step(TOperation::OpenInput);
        return std::make_unique<TInput>(*this, Inner_.OpenInput(path));
    }
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) override
    {
        Step(TOperation::CreateOutput);
        return std::make_unique<TOutput>(*this, Inner_.CreateOutput(path, source));
    }
    TFileIdentity InputIdentity(const std::string& path) override { return Inner_.InputIdentity(path); }
    TFileIdentity OutputIdentity(const std::string& path) override { return Inner_.OutputIdentity(path); }
    bool IsExistingFolder(const std::string& path) override { return Inner_.IsExistingFolder(path); }
    std::unique_ptr<TScratchFile> CreateScratch() override
    {
        Step(TOperation::CreateScratch);
        return std::make_unique<TScratch>(*this, Inner_.CreateScratch());
    }

private:
    void Step(TOperation operation)
    {
        const long ofKind = Done[static_cast<int>(operation)]++;
        const long inAll = DoneInAll++;
        if (inAll == FailAtInAll || (operation == FailKind && ofKind == FailAtOfKind)) {
            Failed = true;
            FailedOperation = operation;
            throw InjectedFault(operation);
        }
    }

    struct TInput : TInputFile {
        TInput(TFaultyFiles& files, std::unique_ptr<TInputFile> inner) : Files(files), Inner(std::move(inner)) {}
        std::size_t Read(char* buffer, std::size_t size) override
        {
            Files.Step(TOperation::ReadInput);
            return Inner->Read(buffer, size);
        }
        std::string Path() const override { return Inner->Path(); }
        unsigned Permissions() const override { return Inner->Permissions(); }
        TFileIdentity Identity() const override { return Inner->Identity(); }
        TFaultyFiles& Files;
        std::unique_ptr<TInputFile> Inner;
    };

    struct TOutput : TOutputFile {
        TOutput(TFaultyFiles& files, std::unique_ptr<TOutputFile> inner) : Files(files), Inner(std::move(inner)) {}
        void Write(const char* data, std::size_t size) override
        {
            Files.Step(TOperation::WriteOutput);
            Inner->Write(data, size);
        }
        void Commit() override
        {
            Files.Step(TOperation::CommitOutput);
            Inner->Commit();
        }
        TFaultyFiles& Files;
        std::unique_ptr<TOutputFile> Inner;
    };

    struct TScratch : TScratchFile {
        TScratch(TFaultyFiles& files, std::unique_ptr<TScratchFile> inner) : Files(files), Inner(std::move(inner)) {}
        std::size_t Read(char* buffer, std::size_t size) override
        {
            Files.Step(TOperation::ReadScratch);
            return Inner->Read(buffer, size);
        }
        void Write(const char* data, std::size_t size) override
        {
            Files.Step(TOperation::WriteScratch);
            Inner->Write(data, size);
        }
        void Rewind() override
        {
            Files.Step(TOperation::RewindScratch);
            Inner->Rewind();
        }
        void Clear() override
        {
            Files.Step(TOperation::ClearScratch);
            Inner->Clear();
        }
        TFaultyFiles& Files;
        std::unique_ptr<TScratchFile> Inner;
    };

    TFileSystem& Inner_;
};

}  // namespace mpremark::test
