#include "OwnConsole.h"

#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace mpremark {

namespace {

bool IsConsole(DWORD stream)
{
    DWORD mode = 0;
    const HANDLE handle = ::GetStdHandle(stream);
    return handle && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// The folder this program lies in, ending in "\"; empty when the system
// cannot tell.
std::wstring ProgramFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            return path.substr(0, path.find_last_of(L'\\') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A key pressed for itself: not Shift, Ctrl, Alt, a Windows key or a lock
// key alone, which the user presses on the way to something else.
bool IsKeyPress(const INPUT_RECORD& record)
{
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown)
        return false;
    switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return false;
    default:
        return true;
    }
}

}  // namespace

bool HasConsoleOfItsOwn()
{
    DWORD processes[2] = {};
    return ::GetConsoleProcessList(processes, 2) == 1 && IsConsole(STD_INPUT_HANDLE) &&
           IsConsole(STD_OUTPUT_HANDLE) && IsConsole(STD_ERROR_HANDLE);
}

void TitleOwnConsole()
{
    ::SetConsoleTitleW(ConsoleTitle);
}

void WaitForAKey(bool explain)
{
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // Keys pressed before the text was there do not close it.
    ::FlushConsoleInputBuffer(input);
    std::wstring text;
    if (explain) {
        const std::wstring folder = ProgramFolder();
        text += L"\r\nmpremark.exe is a command-line program, to run from a command prompt or a batch file; the "
                L"window is mpremark-gui.exe, beside it";
        text += folder.empty() ? L"." : L" in " + folder.substr(0, folder.size() - 1) + L".";
        text += L"\r\n";
    }
    text += L"\r\nPress any key to close this window.";
    DWORD written = 0;
    ::WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    INPUT_RECORD record{};
    DWORD read = 0;
    while (::ReadConsoleInputW(input, &record, 1, &read))
        if (read == 1 && IsKeyPress(record))
            return;
}

}  // namespace mpremark
