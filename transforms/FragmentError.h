#pragma once
// The error of a fragment typed as text that cannot become the bytes a pass
// looks for: it is not valid text in its encoding, or a character of it has
// no place in the code page of the map. Raised before a pass creates any
// file, so nothing is left behind.

#include <stdexcept>
#include <string>

namespace mpremark {

class EFragmentError : public std::runtime_error {
public:
    enum class TReason {
        NotText,      // not valid text in the encoding it was given in
        NotWritable,  // a character the target code page does not hold
    };

    // encoding names the encoding in words: "code page 1251", "the
    // locale's encoding (UTF-8)". The message is "The fragment is not
    // valid text in <encoding>" or "The fragment cannot be written in
    // <encoding>"; with fragment (the text as received), "The fragment
    // "<fragment>" ...".
    EFragmentError(TReason reason, const std::string& encoding, const std::string& fragment = std::string());

    TReason Reason() const noexcept { return Reason_; }
    const std::string& Encoding() const noexcept { return Encoding_; }

private:
    TReason Reason_;
    std::string Encoding_;
};

// The words for a Windows code page: "code page 1251".
std::string CodePageInWords(int codePage);

}  // namespace mpremark
