#pragma once
// The one error of the line transforms: a file operation that failed.

#include <stdexcept>
#include <string>

namespace mpremark {

// Raised by the file layer at the operation that failed. Code is the error
// code of the failure (the operating system's, or one of the named causes
// below); the message is chosen by the code.
class EInOutError : public std::runtime_error {
public:
    enum : int {
        FileNotFound = 2,
        PathNotFound = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
    };

    // The message of the code from the table of file errors:
    // "File not found", "Invalid filename", ..., else "I/O error <code>".
    explicit EInOutError(int code);
    EInOutError(int code, const std::string& message);

    int Code() const noexcept { return Code_; }

    static std::string MessageFor(int code);

private:
    int Code_;
};

// The text a user sees for an error message: the message with "." added when
// its last byte sorts after "." (so "File not found" becomes
// "File not found."; a message that already ends in "." or "!" is kept).
std::string WithFullStop(const std::string& message);

}  // namespace mpremark
