#include "EInOutError.h"

namespace mpremark {

std::string EInOutError::MessageFor(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    case OutputIsInput: return "the output would replace the input";
    default: return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code) : EInOutError(code, MessageFor(code)) {}

EInOutError::EInOutError(int code, const std::string& message) : EInOutError(code, message, std::string()) {}

EInOutError::EInOutError(int code, const std::string& message, const std::string& path)
    : std::runtime_error(message), Code_(code), Path_(path)
{
}

std::string WithFullStop(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

}  // namespace mpremark
