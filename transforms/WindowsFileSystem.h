#pragma once
// The file layer on Windows, over the wide-character file calls. Paths are
// UTF-8 everywhere else in the program and become UTF-16 only here.

#include "FileSystem.h"

#include <string>
#include <vector>

namespace mpremark {

// Paths go to the system's calls in the form SystemPathOf gives, so that
// paths past MAX_PATH work; a device name (IsDevicePath) goes to the
// device.
class TWindowsFileSystem : public TFileSystem {
public:
    // The input opened for reading; others may read it meanwhile but not
    // write it. A folder is refused by the system ("File access denied").
    // A device is read as it gives (NUL as nothing).
    std::unique_ptr<TInputFile> OpenInput(const std::string& path) override;
    // A device (IsDevicePath) is opened and written into as the output is
    // made, never replaced, as devices are on POSIX systems; a disk or a
    // volume is refused ("File access denied"). Anything else:
    // a new file in path's folder that the system deletes when it is closed,
    // however the program ends, unless Commit, after a flush to disk, takes
    // that disposition back and moves it over path. Others may read it
    // meanwhile but not write it. Refused before anything is made:
    // - with OutputIsInput when what path names, links followed, is
    //   source's file (by the volume's serial number and the file ID);
    // - "File access denied" when path is a folder or a read-only file (as
    //   Windows refuses to replace one; Wine would replace it);
    // - with the system's error when path's folder or name is no good.
    std::unique_ptr<TOutputFile> CreateOutput(const std::string& path, const TInputFile& source) override;
    // By the volume's serial number and the file ID of what path opens.
    TFileIdentity InputIdentity(const std::string& path) override;
    // The same for a file there; for a name with no file, its folder's and
    // the name as Windows would store it (its full form's last part, which
    // has no trailing dots or blanks, in capitals); a device is Unknown.
    TFileIdentity OutputIdentity(const std::string& path) override;
    // A delete-on-close file in the user's temporary folder (GetTempPathW),
    // shared with nobody; its errors name that folder.
    std::unique_ptr<TScratchFile> CreateScratch() override;
    // By its attributes.
    bool IsExistingFolder(const std::string& path) override;
};

// The error of a failed call on path, by its GetLastError code: 2 "File not
// found", 3 "Invalid filename", 4 "Too many open files", 5 "File access
// denied", any other "I/O error <code>" (32 for a sharing violation, 112 for
// a full disk, 123 for a bad name). The error carries the code.
class EInOutError;
EInOutError ErrorFromWindows(unsigned long code, const std::string& path);

// The form of path that the system's file calls take. A path whose full
// form (GetFullPathNameW: made absolute against the working folder, "/"
// turned to "\", "." and ".." resolved) is shorter than MAX_PATH goes as it
// is; a longer one goes as that full form behind "\\?\" ("\\?\UNC\" for a
// share), which lifts the limit to 32767 characters. A path already behind
// "\\?\" or "\\.\" goes as it is.
std::wstring SystemPathOf(const std::wstring& path);

// Whether path names a device as the system resolves it: a name whose full
// form (GetFullPathNameW) is "\\.\NAME" or a pipe or mail slot there,
// "\\?\NAME" as written, and CONIN$ and CONOUT$, which CreateFileW takes
// for the console. Which names are devices is the system's own to say: NUL,
// CON, AUX, PRN, COM1-9 and LPT1-9 in any letter case; Windows 10 and Wine
// also with an extension (nul.txt) and in any folder (C:\maps\NUL), later
// versions may take fewer. A path with a folder behind either prefix
// ("\\.\C:\maps\city.mp", "\\?\C:\maps\NUL") is a file's.
bool IsDevicePath(const std::wstring& path);

// UTF-8 and UTF-16, both ways, for paths and arguments. Unpaired surrogates,
// which Windows allows in file names, pass through as their three-byte
// UTF-8 forms, so every name comes back as it was; a byte of UTF-8 that
// begins no character becomes U+FFFD.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace mpremark
