// Typed text in a map's code page, through MultiByteToWideChar and
// WideCharToMultiByte (TextConversion.h).

#include "TextConversion.h"

#include "FragmentError.h"
#include "MapCodePage.h"
#include "WindowsFileSystem.h"

#include <string>
#include <vector>
#include <windows.h>

namespace mpremark {

namespace {

std::string AnsiCodePageInWords(unsigned codePage)
{
    // Ends in its number, as every message does, so that it is shown with
    // its full stop.
    return "the system's ANSI code page " + std::to_string(codePage);
}

// text, valid in the code page from, in UTF-16; NotText otherwise.
std::wstring TextInUtf16(const std::string& text, TTextEncoding encoding)
{
    const UINT from = encoding == TTextEncoding::Utf8 ? CP_UTF8 : ::GetACP();
    const auto notText = [&] {
        return EFragmentError(EFragmentError::TReason::NotText,
                              from == CP_UTF8 ? "UTF-8" : AnsiCodePageInWords(from));
    };
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        throw notText();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length) != length)
        throw notText();
    return wide;
}

// wide in the code page to, or false when a character of it has no place
// there (no look-alike, no default character) or the system has no such
// code page.
bool Utf16InCodePage(const std::wstring& wide, UINT to, std::string& bytes)
{
    bytes.clear();
    if (wide.empty())
        return true;
    if (!::IsValidCodePage(to))
        return false;
    const int size = static_cast<int>(wide.size());
    // UTF-8 holds every character and takes no default character.
    const DWORD flags = to == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultCheck = to == CP_UTF8 ? nullptr : &usedDefault;
    const int length = ::WideCharToMultiByte(to, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultCheck);
    if (length <= 0 || usedDefault)
        return false;
    bytes.resize(static_cast<std::size_t>(length));
    if (::WideCharToMultiByte(to, flags, wide.data(), size, bytes.data(), length, nullptr, usedDefaultCheck) !=
            length ||
        usedDefault)
        return false;
    // Best fit is off, yet a code page may still map a character to one of
    // its own that reads back as another: only an exact way back counts.
    std::wstring back(wide.size() + 8, L'\0');
    const int backLength = ::MultiByteToWideChar(to, 0, bytes.data(), length, back.data(),
                                                 static_cast<int>(back.size()));
    return backLength == size && back.compare(0, wide.size(), wide) == 0;
}

}  // namespace

std::string TextInCodePage(const std::string& text, TTextEncoding encoding, int codePage)
{
    if (encoding == TTextEncoding::Bytes)
        return text;
    // Through UTF-16, which holds every character: a failure on the way in
    // is invalid text, one on the way out a character the code page lacks.
    const std::wstring wide = TextInUtf16(text, encoding);
    UINT target = 0;
    std::string words;
    if (CodePageEncodingName(codePage)) {
        target = static_cast<UINT>(codePage);
        words = CodePageInWords(codePage);
    } else {
        target = ::GetACP();
        words = AnsiCodePageInWords(target);
    }
    std::string bytes;
    if (!Utf16InCodePage(wide, target, bytes))
        throw EFragmentError(EFragmentError::TReason::NotWritable, words);
    return bytes;
}

void CheckText(const std::string& text, TTextEncoding encoding)
{
    if (encoding != TTextEncoding::Bytes)
        TextInUtf16(text, encoding);
}

}  // namespace mpremark
