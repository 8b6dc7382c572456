#pragma once
// The file layer on Windows, over the wide-character file calls. Paths are
// UTF-8 everywhere else in the program and become UTF-16 only here.

#include "FileSystem.h"

#include <string>

namespace mpremark {

class TWindowsFileSystem : public TFileSystem {
public:
    // The input opened for reading; others may read it meanwhile but not
    // write it. A folder is refused by the system ("File access denied").
    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override;
    // A new file in path's folder that the system deletes when it is closed,
    // however the program ends, unless Commit, after a flush to disk, takes
    // that disposition back and moves it over path. Others may read it
    // meanwhile but not write it. Refused before anything is made:
    // - with OutputIsInput when path's directory entry holds source;
    // - "File access denied" when path is a folder or a read-only file (as
    //   Windows refuses to replace one; Wine would replace it);
    // - with the system's error when path's folder or name is no good.
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) override;
    // A delete-on-close file in the user's temporary folder (GetTempPathW),
    // shared with nobody; its errors name that folder.
    std::unique_ptr<TScratchFile> CreateScratch() override;
};

// The error of a failed call on path, by its GetLastError code: 2 "File not
// found", 3 "Invalid filename", 4 "Too many open files", 5 "File access
// denied", any other "I/O error <code>" (32 for a sharing violation, 112 for
// a full disk, 123 for a bad name). The error carries the code.
class EInOutError;
EInOutError ErrorFromWindows(unsigned long code, const std::string& path);

// UTF-8 and UTF-16, both ways, for paths and arguments. Unpaired surrogates,
// which Windows allows in file names, pass through as their three-byte
// UTF-8 forms, so every name comes back as it was; a byte of UTF-8 that
// begins no character becomes U+FFFD.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace mpremark
