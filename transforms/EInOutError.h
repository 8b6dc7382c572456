#pragma once
// The one error of the line transforms: a file operation that failed.

#include <stdexcept>
#include <string>

namespace mpremark {

// Raised by the file layer at the operation that failed. Code is the error
// code of the failure (the operating system's, or one of the named causes
// below); the message is chosen by the code. Path is the file the failed
// operation was about, empty where none is known (the program then names the
// file it was working on).
class EInOutError : public std::runtime_error {
public:
    enum : int {
        FileNotFound = 2,
        PathNotFound = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        // Not the system's: an output that would take the place of its input.
        OutputIsInput = -1,
    };

    // The message of the code from the table of file errors:
    // "File not found", "Invalid filename", ..., else "I/O error <code>".
    explicit EInOutError(int code);
    EInOutError(int code, const std::string& message);
    EInOutError(int code, const std::string& message, const std::string& path);

    int Code() const noexcept { return Code_; }
    const std::string& Path() const noexcept { return Path_; }

    static std::string MessageFor(int code);

private:
    int Code_;
    std::string Path_;
};

// The text a user sees for an error message: the message with "." added when
// its last byte sorts after "." (so "File not found" becomes
// "File not found."; a message that already ends in "." or "!" is kept).
std::string WithFullStop(const std::string& message);

}  // namespace mpremark
