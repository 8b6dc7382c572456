#pragma once
// The error of a file operation that failed, raised by the file layer and
// the line files. (A fragment that cannot become a map's bytes has its own,
// EFragmentError.)

#include <cstdint>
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
        OutputOfThisRun,   // "The output would replace an output of this run"
        // The input's text, which reading would lose or change (at a line):
        CtrlZBeforeTheEnd,  // "Byte 26 (Ctrl-Z) at line <line> would end the map before its end: ..."
        LoneCr,             // "A CR alone at line <line> would join two lines: ..."
        Other,              // "I/O error <code>"
    };

    // code: the system's error number (0 where the failure is not the
    // system's); path: the file, empty where none is known (the program then
    // names the file it was working on).
    EInOutError(TCause cause, int code, const std::string& path = {});
    // A fault of the input's text at a line of it, counted from 1.
    static EInOutError AtLine(TCause cause, std::uint64_t line, const std::string& path = {});

    TCause Cause() const noexcept { return Cause_; }
    int Code() const noexcept { return Code_; }
    const std::string& Path() const noexcept { return Path_; }
    // The line of a fault of the text; 0 for the other causes.
    std::uint64_t Line() const noexcept { return Line_; }
    // What the path is, for a user who would not know it from its name
    // ("the folder for held lines, set by TMPDIR"); empty for a file the
    // user named.
    const std::string& Role() const noexcept { return Role_; }
    EInOutError& WithRole(std::string role)
    {
        Role_ = std::move(role);
        return *this;
    }

    static std::string MessageFor(TCause cause, int code, std::uint64_t line = 0);

private:
    EInOutError(TCause cause, int code, std::uint64_t line, const std::string& path);

    TCause Cause_;
    int Code_;
    std::uint64_t Line_;
    std::string Path_;
    std::string Role_;
};

// The message of error as a user reads it, with its full stop; "I/O error
// N" and "Invalid filename" with the system's own words for N after them
// ("I/O error 21 (Is a directory).", SystemErrorWords).
std::string MessageWithSystemWords(const EInOutError& error);

// The system's own words for one of its error numbers (EInOutError::Code),
// in the user's language where the system has it, as text in the arguments'
// encoding: strerror in the locale on POSIX systems, FormatMessageW on
// Windows (PosixFileSystem.cpp, WindowsFileSystem.cpp); no full stop at the
// end; empty when the system has none.
std::string SystemErrorWords(int code);

// The file error is about as a user reads it: its path, with what it is
// when the user did not name it ("/tmp (the folder for held lines, set by
// TMPDIR)"); file when the error names none.
std::string FileNamedBy(const EInOutError& error, const std::string& file);

// What work returns; an EInOutError it throws is given role (WithRole), for
// the files of an operation that a user would not know by their paths.
template <class TWork>
auto WithRoleOnError(const char* role, TWork&& work) -> decltype(work())
{
    try {
        return work();
    } catch (EInOutError& error) {
        error.WithRole(role);
        throw;
    }
}

// The text a user sees for an error message: the message with "." added when
// its last byte sorts after "." (so "File not found" becomes
// "File not found."; a message that already ends in "." or "!" is kept).
std::string WithFullStop(const std::string& message);

}  // namespace mpremark
