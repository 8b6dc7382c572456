#include "EInOutError.h"

#include "FileSystem.h"

namespace mpremark {

std::string EInOutError::MessageFor(TCause cause, int code, std::uint64_t line)
{
    switch (cause) {
    case TCause::FileNotFound: return "File not found";
    case TCause::InvalidFilename: return "Invalid filename";
    case TCause::TooManyOpenFiles: return "Too many open files";
    case TCause::AccessDenied: return "File access denied";
    case TCause::OutputIsInput: return "The output would replace the input";
    case TCause::OutputOfThisRun: return "The output would replace an output of this run";
    case TCause::CtrlZBeforeTheEnd:
        return "Byte 26 (Ctrl-Z) at line " + std::to_string(line) +
               " would end the map before its end: delete that byte, or check that this is a map";
    case TCause::LoneCr:
        return "A CR alone at line " + std::to_string(line) + " would join two lines: end the map's lines with CR LF";
    case TCause::Other: break;
    }
    return "I/O error " + std::to_string(code);
}

EInOutError::EInOutError(TCause cause, int code, const std::string& path) : EInOutError(cause, code, 0, path)
{
}

EInOutError::EInOutError(TCause cause, int code, std::uint64_t line, const std::string& path)
    : std::runtime_error(MessageFor(cause, code, line)), Cause_(cause), Code_(code), Line_(line), Path_(path)
{
}

EInOutError EInOutError::AtLine(TCause cause, std::uint64_t line, const std::string& path)
{
    return EInOutError(cause, 0, line, path);
}

std::string MessageWithSystemWords(const EInOutError& error)
{
    const bool numbered =
        error.Cause() == EInOutError::TCause::Other || error.Cause() == EInOutError::TCause::InvalidFilename;
    const std::string words = numbered && error.Code() != 0 ? SystemErrorWords(error.Code()) : std::string();
    return words.empty() ? WithFullStop(error.what()) : std::string(error.what()) + " (" + words + ").";
}

std::string FileNamedBy(const EInOutError& error, const std::string& file)
{
    const std::string path = error.Path().empty() ? file : error.Path();
    return error.Role().empty() ? path : path + " (" + error.Role() + ")";
}

std::string WithFullStop(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

}  // namespace mpremark
