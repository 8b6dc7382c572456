#pragma once
// The messages of the program's windows handled for a while, so that they
// and their controls draw themselves before a test or a picture looks at
// them.

#include <windows.h>

namespace mpremark::test {

// rounds times: every message waiting, then a pause of that many ms.
inline void LetTheWindowsDraw(int rounds, DWORD pause)
{
    MSG message;
    for (int round = 0; round < rounds; ++round) {
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(pause);
    }
}

}  // namespace mpremark::test
