#pragma once
// How the bytes of a fragment that a user typed are to be read.

namespace mpremark {

enum class TTextEncoding {
    // Not text: the bytes to look for, taken as given.
    Bytes,
    // Text in the system's own encoding (on POSIX systems, that of the
    // locale's LC_CTYPE category).
    Locale,
    // Text in UTF-8.
    Utf8,
};

}  // namespace mpremark
