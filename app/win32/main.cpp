// mpremark-gui: the window program over the line transforms, on Windows.

#include "Form1.h"

#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand)
{
    try {
        TForm1 form1;
        form1.Show(showCommand);
        // Until the window closes, after a pass or by the user.
        MSG message;
        while (form1.IsOpen()) {
            const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
            if (got == 0 || got == -1)
                return got == 0 ? static_cast<int>(message.wParam) : 1;
            if (!form1.TakeKeys(message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    } catch (const std::exception& error) {
        ::MessageBoxA(nullptr, error.what(), "mpremark-gui", MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}
