#pragma once
// The seam between the passes and the operating system: the few file
// operations a pass needs. The system's files implement it (PosixFileSystem);
// tests put an in-memory twin in its place to inject faults.
//
// Every operation either succeeds or throws EInOutError. Files are closed by
// their destructors, on every path.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mpremark {

// What a file is, known by what the system keeps of it, never by how a path
// to it is spelled: on POSIX systems st_dev and st_ino, on Windows the
// volume's serial number and the file's ID. A name with no file yet is known
// by its folder's identity and the name as that folder would keep it.
struct TFileIdentity {
    enum class TKind : unsigned char {
        Unknown,  // nothing that a pass could lose: no file, a folder, a stream
        File,     // a regular file
        NewName,  // no file yet; Device and Node are the folder's
    };
    TKind Kind = TKind::Unknown;
    std::uint64_t Device = 0;
    std::uint64_t Node = 0;
    std::string Name;  // NewName: the name in its folder
    // An output that is written into (a descriptor), not put in place of
    // what its name holds.
    bool WrittenInto = false;

    // The same file, or the same new name; never for Unknown.
    bool Same(const TFileIdentity& other) const
    {
        return Kind != TKind::Unknown && Kind == other.Kind && Device == other.Device && Node == other.Node &&
               Name == other.Name;
    }
};

// A file read from its start to its end.
class TInputFile {
public:
    virtual ~TInputFile() = default;
    // Reads up to size bytes into buffer; returns how many, 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // The path it was opened by; empty for a stream without one.
    virtual std::string Path() const { return {}; }
    // The permission bits an output made from it is created with (the umask
    // still applies); a stream without bits of its own gives 0666.
    virtual unsigned Permissions() const { return 0666; }
    // What the open file is (a File when it is a regular file).
    virtual TFileIdentity Identity() const { return {}; }
};

// A new file that takes the place of its name only when committed. Until
// then nothing at the name is touched; destroying an uncommitted file leaves
// no trace of it.
class TOutputFile {
public:
    virtual ~TOutputFile() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
    // Makes everything written durable and puts the file in place.
    virtual void Commit() = 0;
};

// A private file for lines held while an object is read. Nobody else can
// open it, and it is gone when destroyed.
class TScratchFile : public TInputFile {
public:
    virtual void Write(const char* data, std::size_t size) = 0;
    // Positions reading at the start of what was written.
    virtual void Rewind() = 0;
    // Empties the file; writing starts again at its start.
    virtual void Clear() = 0;
};

class TFileSystem {
public:
    virtual ~TFileSystem() = default;
    // Opens an existing file for reading from its start.
    virtual std::unique_ptr<TInputFile> OpenInput(const std::string& path) = 0;
    // The output made from source: refused when what path names is source
    // itself (OutputIdentity against source's Identity), created with
    // source's permission bits.
    virtual std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) = 0;
    // What OpenInput(path) would read, links followed; Unknown where it is
    // no regular file or cannot be looked at (opening it then says why).
    virtual TFileIdentity InputIdentity(const std::string& path) = 0;
    // What CreateOutput(path, ...) would write or take the place of, links
    // followed: the regular file there (WrittenInto when path names an open
    // descriptor), the new name when there is none, Unknown for a stream or
    // a folder (never replaced) or a name whose folder is missing (creating
    // it fails). Throws EInOutError where it cannot be told.
    virtual TFileIdentity OutputIdentity(const std::string& path) = 0;
    // A new scratch file for held lines.
    virtual std::unique_ptr<TScratchFile> CreateScratch() = 0;
    // Whether path names a folder that exists (through links), for an
    // output path that names a folder; false for anything else, and where
    // the path cannot be looked at.
    virtual bool IsExistingFolder(const std::string& path) = 0;
};

// The operating system's files: PosixFileSystem.cpp on POSIX systems,
// WindowsFileSystem.cpp on Windows, one of them chosen by the build.
TFileSystem& SystemFiles();

// The program's standard input, read as a file; its errors name it "-".
std::unique_ptr<TInputFile> StandardInput();
// The program's standard output, written as the output is made: it cannot
// be put in place or taken back, so what a failed pass wrote stays written.
// Its errors name it "-".
std::unique_ptr<TOutputFile> StandardOutput();
// What standard output is written into: a File (WrittenInto) when it is a
// regular file.
TFileIdentity StandardOutputIdentity();

// Makes every way of ending the program that can be caught (signals,
// console events) remove the new files of unfinished outputs first, and a
// write past a file size limit fail as an error. Called once at start.
void RemoveUnfinishedOutputsAtInterruption();

}  // namespace mpremark
