#pragma once
// The fragment as the bytes of one map. A fragment typed as text is written
// in the code page its map declares (MapCodePage.h), so that a pass finds
// "Label=Кафе" typed in UTF-8 in a map in code page 1251; a map that
// declares none gets it in the system's own 8-bit encoding (TextConversion.h).

#include "LineReader.h"
#include "ScanSettings.h"

namespace mpremark {

// The settings a pass compares with the lines that input reads: with each
// fragment as bytes of the map's code page, read from the input's first
// bytes, which stay unread. Bytes, and text of ASCII characters alone (the
// same bytes in every known code page), are used as they are, without a
// look at the map. Throws EFragmentError when the text of any fragment
// cannot be written in the map's code page, naming it as received (text
// that is not valid, only among several). A pass calls it after opening its
// input and before creating any file. With codePage, the map's code page
// goes there (0: none declared), looked for even where no fragment needs
// it; -1 for fragments of bytes.
TScanSettings SettingsForMap(const TScanSettings& settings, TLineReader& input, int* codePage = nullptr);

}  // namespace mpremark
