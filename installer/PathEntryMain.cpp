// path-entry.exe: the installer's hand on the user's PATH.
//   path-entry add FOLDER      FOLDER becomes the last entry of the PATH
//   path-entry remove FOLDER   the entry FOLDER is taken out again
// It edits HKCU\Environment\Path, whatever its length, keeping every other
// entry and the value's type, then tells running programs (Explorer) that
// the environment changed, so that a console started afterwards has the
// new PATH. The installer runs it from its own temporary folder, so the
// value never passes through the installer's strings, which hold 1,024
// characters.
// Exit status: 0 the value was written, 2 nothing to do (the entry was
// already there, or not there to take out), 1 an error, said on standard
// error. Its lines are UTF-16 text where they do not go to a console.

#include "UserPathValue.h"

#include <string>

namespace {

using mpremark::PathEdit;
using mpremark::PathValueEdit;

constexpr int Written = 0;
constexpr int Failed = 1;
constexpr int NothingToDo = 2;

// Writes a line of text: to a console as it is; elsewhere (the installer's
// pipe, whose lines it shows in its details) as UTF-16 after a byte order
// mark, which the installer takes as Unicode, so that any folder's name
// and the system's words in any language read right.
void Say(DWORD stream, const std::wstring& text)
{
    const std::wstring line = text + L"\r\n";
    const HANDLE handle = ::GetStdHandle(stream);
    DWORD mode = 0, written = 0;
    if (::GetConsoleMode(handle, &mode)) {
        ::WriteConsoleW(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    static bool marked[2] = {false, false};
    bool& streamMarked = marked[stream == STD_ERROR_HANDLE ? 1 : 0];
    const std::wstring bytes = (streamMarked ? L"" : L"\xFEFF") + line;
    streamMarked = true;
    ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size() * sizeof(wchar_t)), &written, nullptr);
}

std::wstring SystemMessage(LSTATUS error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

// The registry key, closed with the object.
class TKey {
public:
    TKey() = default;
    ~TKey()
    {
        if (Key_)
            ::RegCloseKey(Key_);
    }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;
    HKEY* Receive() { return &Key_; }
    HKEY Get() const { return Key_; }

private:
    HKEY Key_ = nullptr;
};

void AnnounceEnvironmentChange()
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
        SMTO_ABORTIFHUNG, 5000, &result);
}

int Usage()
{
    Say(STD_ERROR_HANDLE, L"usage: path-entry add|remove FOLDER");
    return Failed;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return Usage();
    const std::wstring action = argv[1];
    const std::wstring folder = argv[2];
    if (action != L"add" && action != L"remove")
        return Usage();
    const std::wstring what = L"HKCU\\Environment\\Path";
    if (!mpremark::IsPathEntry(folder)) {
        Say(STD_ERROR_HANDLE, L"path-entry: \"" + folder + L"\" cannot be an entry of the PATH: " + what + L" left as it was");
        return Failed;
    }

    TKey key;
    const LSTATUS opened = ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0,
        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
    if (opened != ERROR_SUCCESS) {
        Say(STD_ERROR_HANDLE, L"path-entry: " + what + L": " + SystemMessage(opened));
        return Failed;
    }
    const PathValueEdit edit = action == L"add" ? mpremark::AddToPathValue(key.Get(), folder)
                                                : mpremark::RemoveFromPathValue(key.Get(), folder);
    if (edit.Error != ERROR_SUCCESS) {
        Say(STD_ERROR_HANDLE, L"path-entry: " + what + L": " + SystemMessage(edit.Error) + L"; left as it was");
        return Failed;
    }
    switch (edit.Outcome) {
    case PathEdit::TooLong:
        Say(STD_ERROR_HANDLE, L"path-entry: " + what + L" is too long to take " + folder + L" (32,767 characters at most); left as it was");
        return Failed;
    case PathEdit::Unchanged:
        Say(STD_OUTPUT_HANDLE, action == L"add" ? folder + L" is already on the PATH" : folder + L" is not on the PATH");
        return NothingToDo;
    case PathEdit::Changed:
        break;
    }
    AnnounceEnvironmentChange();
    Say(STD_OUTPUT_HANDLE, (action == L"add" ? L"added to the PATH: " : L"taken off the PATH: ") + folder);
    return Written;
}
