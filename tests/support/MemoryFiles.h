#pragma once
// An in-memory twin of the file layer, for tests: files are strings in a
// map, reads come in chunks of a chosen size, and any write can be made to
// fail, to see what a pass leaves behind when the disk fills up.

#include "EInOutError.h"
#include "FileSystem.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace mpremark::test {

// The source of an output written without an input (a stream with no name
// and no permission bits of its own).
inline const TInputFile& NoSource()
{
    struct TEmpty : TInputFile {
        std::size_t Read(char*, std::size_t) override { return 0; }
    };
    static const TEmpty empty;
    return empty;
}

class TMemoryFiles : public TFileSystem {
public:
    std::map<std::string, std::string> Files;
    // Folders there are, by their paths (with no "/" at the end).
    std::set<std::string> Folders;

    // Bytes handed out per Read call.
    std::size_t ReadChunk = 4096;
    // Total bytes the outputs and scratch files may take before a write
    // fails with the disk-full error ("I/O error 28", as Linux numbers it).
    static constexpr int DiskFullCode = 28;
    std::size_t SpaceLeft = std::numeric_limits<std::size_t>::max();
    bool FailCommit = false;
    bool FailScratch = false;

    // What the passes did.
    int OpenNow = 0;  // files open at this moment
    int ScratchFilesMade = 0;
    std::size_t ScratchBytesWritten = 0;

    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override
    {
        const auto found = Files.find(path);
        if (found == Files.end())
            throw EInOutError(EInOutError::TCause::FileNotFound, 0, path);
        return std::make_unique<TInput>(*this, path, found->second);
    }

    // As on disk, an output never takes the place of its own input.
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) override
    {
        if (OutputIdentity(path).Same(source.Identity()))
            throw EInOutError(EInOutError::TCause::OutputIsInput, 0, path);
        return std::make_unique<TOutput>(*this, path);
    }
    // A file is known by its path here, a new name by the same.
    TFileIdentity InputIdentity(const std::string& path) override
    {
        return Files.count(path) ? FileNamed(path) : TFileIdentity();
    }
    TFileIdentity OutputIdentity(const std::string& path) override
    {
        TFileIdentity identity = FileNamed(path);
        if (!Files.count(path))
            identity.Kind = TFileIdentity::TKind::NewName;
        return identity;
    }
    static TFileIdentity FileNamed(const std::string& path)
    {
        TFileIdentity identity;
        identity.Kind = TFileIdentity::TKind::File;
        identity.Name = path;
        return identity;
    }

    bool IsExistingFolder(const std::string& path) override
    {
        std::string folder = path;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return Folders.count(folder) != 0;
    }

    std::unique_ptr<TScratchFile> CreateScratch() override
    {
        if (FailScratch)
            throw EInOutError(EInOutError::TCause::AccessDenied, 0);
        ++ScratchFilesMade;
        return std::make_unique<TScratch>(*this);
    }

private:
    struct TOpen {
        explicit TOpen(TMemoryFiles& files) : Files(files) { ++Files.OpenNow; }
        ~TOpen() { --Files.OpenNow; }
        TMemoryFiles& Files;
    };

    void Take(std::size_t size)
    {
        if (size > SpaceLeft) {
            SpaceLeft = 0;
            throw EInOutError(EInOutError::TCause::Other, DiskFullCode);
        }
        SpaceLeft -= size;
    }

    // Reads from a copy, so that the file may change while it is read.
    struct TInput : TInputFile, TOpen {
        TInput(TMemoryFiles& files, std::string path, std::string text)
            : TOpen(files), Name(std::move(path)), Text(std::move(text))
        {
        }
        std::string Path() const override { return Name; }
        TFileIdentity Identity() const override { return FileNamed(Name); }
        std::size_t Read(char* buffer, std::size_t size) override
        {
            const std::size_t n = std::min({size, Files.ReadChunk, Text.size() - Pos});
            std::memcpy(buffer, Text.data() + Pos, n);
            Pos += n;
            return n;
        }
        std::string Name;
        std::string Text;
        std::size_t Pos = 0;
    };

    struct TOutput : TOutputFile, TOpen {
        TOutput(TMemoryFiles& files, std::string path) : TOpen(files), Path(std::move(path)) {}
        void Write(const char* data, std::size_t size) override
        {
            Files.Take(size);
            Text.append(data, size);
        }
        void Commit() override
        {
            if (Files.FailCommit)
                throw EInOutError(EInOutError::TCause::AccessDenied, 0, Path);
            Files.Files[Path] = Text;
        }
        std::string Path;
        std::string Text;
    };

    struct TScratch : TScratchFile, TOpen {
        explicit TScratch(TMemoryFiles& files) : TOpen(files) {}
        std::size_t Read(char* buffer, std::size_t size) override
        {
            const std::size_t n = std::min({size, Files.ReadChunk, Text.size() - Pos});
            std::memcpy(buffer, Text.data() + Pos, n);
            Pos += n;
            return n;
        }
        void Write(const char* data, std::size_t size) override
        {
            Files.Take(size);
            Files.ScratchBytesWritten += size;
            Text.append(data, size);
        }
        void Rewind() override { Pos = 0; }
        void Clear() override
        {
            Text.clear();
            Pos = 0;
        }
        std::string Text;
        std::size_t Pos = 0;
    };
};

}  // namespace mpremark::test
