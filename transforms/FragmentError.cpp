#include "FragmentError.h"

namespace mpremark {

namespace {
std::string MessageFor(EFragmentError::TReason reason, const std::string& encoding)
{
    if (reason == EFragmentError::TReason::NotText)
        return "The fragment is not valid text in " + encoding;
    return "The fragment cannot be written in " + encoding;
}
}  // namespace

EFragmentError::EFragmentError(TReason reason, const std::string& encoding)
    : std::runtime_error(MessageFor(reason, encoding)), Reason_(reason), Encoding_(encoding)
{
}

std::string CodePageInWords(int codePage)
{
    return "code page " + std::to_string(codePage);
}

}  // namespace mpremark
