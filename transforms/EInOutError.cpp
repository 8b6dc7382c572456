#include "EInOutError.h"

namespace mpremark {

std::string EInOutError::MessageFor(TCause cause, int code)
{
    switch (cause) {
    case TCause::FileNotFound: return "File not found";
    case TCause::InvalidFilename: return "Invalid filename";
    case TCause::TooManyOpenFiles: return "Too many open files";
    case TCause::AccessDenied: return "File access denied";
    case TCause::OutputIsInput: return "The output would replace the input";
    case TCause::Other: break;
    }
    return "I/O error " + std::to_string(code);
}

EInOutError::EInOutError(TCause cause, int code, const std::string& path)
    : std::runtime_error(MessageFor(cause, code)), Cause_(cause), Code_(code), Path_(path)
{
}

std::string WithFullStop(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

}  // namespace mpremark
