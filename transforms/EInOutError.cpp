#include "EInOutError.h"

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

std::string WithFullStop(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

}  // namespace mpremark
