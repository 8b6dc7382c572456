#include "FragmentError.h"

namespace mpremark {

namespace {
std::string MessageFor(EFragmentError::TReason reason, const std::string& encoding, const std::string& fragment)
{
    const std::string which = fragment.empty() ? "The fragment" : "The fragment \"" + fragment + "\"";
    if (reason == EFragmentError::TReason::NotText)
        return which + " is not valid text in " + encoding;
    return which + " cannot be written in " + encoding;
}
}  // namespace

EFragmentError::EFragmentError(TReason reason, const std::string& encoding, const std::string& fragment)
    : std::runtime_error(MessageFor(reason, encoding, fragment)), Reason_(reason), Encoding_(encoding)
{
}

std::string CodePageInWords(int codePage)
{
    return "code page " + std::to_string(codePage);
}

}  // namespace mpremark
