#pragma once
// The one error of the line transforms: a file operation that failed.

#include <stdexcept>
#include <string>

namespace mpremark {

// Raised by the file layer at the operation that failed. It tells what
// failed (one of the causes the user is told by name, or any other), the
// operating system's own error number, and the file the operation was
// about; its message comes from the table of file errors.
class EInOutError : public std::runtime_error {
public:
    enum class TCause {
        FileNotFound,      // "File not found"
        InvalidFilename,   // "Invalid filename": the path's folder does not exist
        TooManyOpenFiles,  // "Too many open files"
        AccessDenied,      // "File access denied"
        OutputIsInput,     // "The output would replace the input"
        Other,             // "I/O error <code>"
    };

    // code: the system's error number (0 where the failure is not the
    // system's); path: the file, empty where none is known (the program then
    // names the file it was working on).
    EInOutError(TCause cause, int code, const std::string& path = {});

    TCause Cause() const noexcept { return Cause_; }
    int Code() const noexcept { return Code_; }
    const std::string& Path() const noexcept { return Path_; }

    static std::string MessageFor(TCause cause, int code);

private:
    TCause Cause_;
    int Code_;
    std::string Path_;
};

// The text a user sees for an error message: the message with "." added when
// its last byte sorts after "." (so "File not found" becomes
// "File not found."; a message that already ends in "." or "!" is kept).
std::string WithFullStop(const std::string& message);

}  // namespace mpremark
