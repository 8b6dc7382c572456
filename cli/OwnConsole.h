#pragma once
// mpremark.exe started from Explorer (a double-click): the system gives it a
// console window of its own, which closes as soon as the program ends, so
// that a usage message would only flash. Windows only.

#include <string>

namespace mpremark {

#ifdef _WIN32

// Whether the program runs in a console of its own that a user is looking
// at: the console belongs to this process alone (from a console window or
// a script it is shared with the shell) and every standard stream is on it
// (none redirected to a file or a pipe).
bool HasConsoleOfItsOwn();

// Titles that console's window ConsoleTitle, writes usage to it, then a
// line saying that this is a command-line program and where the window
// program mpremark-gui.exe is (beside this one), and waits for a key before
// the console closes.
void ExplainAndWaitForAKey(const std::string& usage);
constexpr const wchar_t* ConsoleTitle = L"mpremark.exe";

#endif

}  // namespace mpremark
