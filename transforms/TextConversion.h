#pragma once
// Typed text in a map's code page: the system's character conversion, for a
// fragment the user typed as text (MapFragment.h). PosixTextConversion.cpp
// uses iconv, WindowsTextConversion.cpp MultiByteToWideChar and
// WideCharToMultiByte with WC_NO_BEST_FIT_CHARS and the
// used-default-character check, one of them chosen by the build. No
// character is ever replaced by a look-alike or a "?": one the code page
// cannot hold is an error.

#include "TextEncoding.h"

#include <string>

namespace mpremark {

// text, in encoding, as bytes of the code page codePage: a known one
// (MapCodePage.h), or, for CodePageNotDeclared or any other number, the
// system's own 8-bit encoding (on POSIX systems the locale's; on Windows
// the ANSI code page). Bytes come back as given. The C and POSIX locales
// name plain ASCII, which is no encoding of text: there, text in the
// locale's encoding that is valid UTF-8 is taken as UTF-8 (as current tools
// take such a locale), any other as the bytes given; and for a map that
// declares no code page any text stays in the encoding it came in.
// Throws EFragmentError: NotText when text is not valid in its encoding,
// NotWritable when a character of it has no place in the code page.
std::string TextInCodePage(const std::string& text, TTextEncoding encoding, int codePage);

// Throws EFragmentError (NotText) when text is not valid in encoding, as
// TextInCodePage would.
void CheckText(const std::string& text, TTextEncoding encoding);

}  // namespace mpremark
