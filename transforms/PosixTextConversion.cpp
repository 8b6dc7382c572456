// Typed text in a map's code page, through iconv (TextConversion.h).

#include "TextConversion.h"

#include "FragmentError.h"
#include "MapCodePage.h"

#include <cerrno>
#include <string>

#include <iconv.h>
#include <langinfo.h>

namespace mpremark {

namespace {

// The encoding of the locale's LC_CTYPE, as the program set it with
// setlocale (a program that does not stays in the C locale).
std::string LocaleEncoding()
{
    const char* name = ::nl_langinfo(CODESET);
    return name && *name ? name : "ANSI_X3.4-1968";
}

// The C and POSIX locales: plain ASCII, no encoding of text.
bool IsPlainAscii(const std::string& encoding)
{
    return encoding == "ANSI_X3.4-1968" || encoding == "ASCII" || encoding == "US-ASCII";
}

std::string LocaleEncodingInWords(const std::string& encoding)
{
    return "the locale's encoding (" + encoding + ")";
}

// A conversion descriptor, closed when it goes out of scope.
class TIconv {
public:
    TIconv(const std::string& from, const std::string& to) : Cd_(::iconv_open(to.c_str(), from.c_str())) {}
    ~TIconv()
    {
        if (IsOpen())
            ::iconv_close(Cd_);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    bool IsOpen() const { return Cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return Cd_; }

private:
    iconv_t Cd_;
};

// text from one encoding to another, exactly: false when a sequence of it
// is not valid in from, has no place in to, or would be converted in a way
// that cannot be undone, and when this system has no such conversion.
bool Convert(const std::string& from, const std::string& to, const std::string& text, std::string& result)
{
    TIconv cd(from, to);
    if (!cd.IsOpen())
        return false;
    result.clear();
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    bool flushed = false;
    while (!flushed) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // Once the text is in, a call without input ends any shift state.
        const bool ending = inLeft == 0;
        const std::size_t done = ending ? ::iconv(cd.Get(), nullptr, nullptr, &out, &outLeft)
                                        : ::iconv(cd.Get(), &in, &inLeft, &out, &outLeft);
        const bool bufferFull = done == static_cast<std::size_t>(-1) && errno == E2BIG;
        if (done == static_cast<std::size_t>(-1) && !bufferFull)
            return false;  // EILSEQ: invalid or unwritable; EINVAL: cut short
        if (done != static_cast<std::size_t>(-1) && done > 0)
            return false;  // characters converted irreversibly
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        flushed = ending && !bufferFull;
    }
    return true;
}

// text in UTF-8, or NotText.
std::string TextInUtf8(const std::string& text, TTextEncoding encoding, const std::string& localeEncoding)
{
    const bool utf8 = encoding == TTextEncoding::Utf8;
    std::string result;
    if (!Convert(utf8 ? "UTF-8" : localeEncoding, "UTF-8", text, result))
        throw EFragmentError(EFragmentError::TReason::NotText,
                             utf8 ? "UTF-8" : LocaleEncodingInWords(localeEncoding));
    return result;
}

// How text in encoding is read in a locale of that encoding: in the C and
// POSIX locales, text in the locale's encoding is UTF-8 where it is valid
// UTF-8, as current tools and language run-times take those locales (a
// script saved in UTF-8 and run by cron, where LANG is unset), and any other
// is the bytes given.
TTextEncoding EncodingOf(const std::string& text, TTextEncoding encoding, const std::string& localeEncoding)
{
    if (encoding != TTextEncoding::Locale || !IsPlainAscii(localeEncoding))
        return encoding;
    std::string checked;
    return Convert("UTF-8", "UTF-8", text, checked) ? TTextEncoding::Utf8 : TTextEncoding::Bytes;
}

}  // namespace

std::string TextInCodePage(const std::string& text, TTextEncoding typedEncoding, int codePage)
{
    const std::string locale = LocaleEncoding();
    const TTextEncoding encoding = EncodingOf(text, typedEncoding, locale);
    if (encoding == TTextEncoding::Bytes)
        return text;
    // Through UTF-8, which holds every character: a failure on the way in is
    // invalid text, one on the way out a character the code page lacks.
    const std::string utf8 = TextInUtf8(text, encoding, locale);
    std::string target, words;
    if (const char* name = CodePageEncodingName(codePage)) {
        target = name;
        words = CodePageInWords(codePage);
    } else if (IsPlainAscii(locale)) {
        return text;
    } else {
        target = locale;
        words = LocaleEncodingInWords(locale);
    }
    std::string bytes;
    if (!Convert("UTF-8", target, utf8, bytes))
        throw EFragmentError(EFragmentError::TReason::NotWritable, words);
    return bytes;
}

void CheckText(const std::string& text, TTextEncoding typedEncoding)
{
    const std::string locale = LocaleEncoding();
    const TTextEncoding encoding = EncodingOf(text, typedEncoding, locale);
    if (encoding == TTextEncoding::Bytes)
        return;
    TextInUtf8(text, encoding, locale);
}

}  // namespace mpremark
