#pragma once
// The code page a map declares. Maps in the Polish format are 8-bit text and
// name their code page among the lines before the first object, most often
// in the [IMG ID] section: a line "CodePage=1251", the key in any letter
// case ("Codepage=1252" is common), blanks allowed around the "=".
//
// The number is a Windows code page. These are known, each with the name
// iconv and the IANA registry give its encoding; every one of them holds
// the ASCII characters at their ASCII bytes:
//
//   1250 to 1258         CP1250 ... CP1258  Windows: Central European,
//                        Cyrillic, Western, Greek, Turkish, Hebrew, Arabic,
//                        Baltic, Vietnamese
//   874                  CP874     Windows Thai
//   932, 936, 949, 950   CP932, CP936, CP949, CP950  Windows Japanese,
//                        Simplified Chinese, Korean, Traditional Chinese
//   437, 737, 775, 850, 852, 855, 857, 860 to 866, 869
//                        CP437 ... CP869  DOS
//   20866, 21866         KOI8-R, KOI8-U
//   65001                UTF-8
//
// 0, any other number, a value that is no number, and no such line before
// the first object all mean: not declared.

#include "LineReader.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace mpremark {

constexpr int CodePageNotDeclared = 0;

// Bytes from the start of a map looked at, at most.
constexpr std::size_t CodePageSearchLimit = 8 * 1024;

// The encoding name of a known code page ("CP1251", "UTF-8"); null for a
// number that is not known.
const char* CodePageEncodingName(int codePage);

// The code page the first bytes of a map declare: the first line, in the
// limit, that begins with the key (after its leading blanks), before the
// first object's header (a line that is the tag of a kind alone, as the
// passes read it, ObjectKinds.h). A byte 26 (Ctrl-Z) ends the map there.
//
// head: the map's first bytes; whole: they are all of the map, so a last
// line without LF counts. Nothing when head cannot tell yet: its lines have
// neither a code page nor a header, and more of the map could tell.
std::optional<int> DeclaredCodePage(std::string_view head, bool whole);

// The code page declared by the map that input reads, from its first bytes,
// which stay unread: lines are then read from the start as before. Reads no
// further than the first object's header line, or the limit. Call it before
// reading the first line.
int ReadDeclaredCodePage(TLineReader& input);

}  // namespace mpremark
