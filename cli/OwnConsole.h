#pragma once
// mpremark.exe started from Explorer (a double-click, a map dropped onto it)
// or a shortcut: the system gives it a console window of its own, which
// closes as soon as the program ends, so that its messages would only
// flash. Windows only.

#include <string>

namespace mpremark {

#ifdef _WIN32

// Whether the program runs in a console of its own that a user is looking
// at: the console belongs to this process alone (from a console window or
// a script it is shared with the shell) and every standard stream is on it
// (none redirected to a file or a pipe).
bool HasConsoleOfItsOwn();

// Titles that console's window ConsoleTitle, so that it is not named by
// the program's path.
void TitleOwnConsole();
constexpr const wchar_t* ConsoleTitle = L"mpremark.exe";

// Before the console closes: with explain, a line saying that this is a
// command-line program and where the window program mpremark-gui.exe is
// (beside this one); then a prompt, and a wait for a key.
void WaitForAKey(bool explain);

#endif

}  // namespace mpremark
