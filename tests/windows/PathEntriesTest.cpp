// The installer's edit of the user's PATH: the list editing over a table of
// values (PathEntries.h), and the registry value it is done on, through a
// scratch key of the test's own (UserPathValue.h): the type kept, the
// whole length read, a value that is no text left alone; and path-entry.exe's
// lines as the installer reads them.

#include "PathEntries.h"
#include "TestHandle.h"
#include "UserPathValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mpremark::test {
namespace {

const std::wstring Folder = L"C:\\Users\\Map Maker\\AppData\\Local\\Programs\\mpremark";
// Папки: a folder in Cyrillic.
const std::wstring Cyrillic = L"D:\\\x041f\x0430\x043f\x043a\x0438\\bin";

// A value of at least length characters: folders of tools, none of them
// Folder.
std::wstring LongValue(std::size_t length)
{
    std::wstring value;
    for (int i = 0; value.size() < length; ++i)
        value += L"C:\\Tools\\tool-" + std::to_wstring(i) + L"\\bin;";
    value.pop_back();
    return value;
}

const char* Name(PathEdit outcome)
{
    switch (outcome) {
    case PathEdit::Changed: return "Changed";
    case PathEdit::Unchanged: return "Unchanged";
    case PathEdit::TooLong: return "TooLong";
    }
    return "?";
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text.substr(0, 200))
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

TEST(PathEntries, WholeEntriesInAnyLetterCase)
{
    struct TCase {
        std::wstring Entry;
        bool Same;
    };
    const std::vector<TCase> cases = {
        {Folder, true},
        {L"c:\\users\\MAP MAKER\\appdata\\local\\programs\\MPREMARK", true},
        {Folder + L"\\", true},
        {Folder + L"\\\\", true},
        {L"\"" + Folder + L"\"", true},
        {L"\"" + Folder + L"\\\"", true},
        {Folder + L"-tiles\\bin", false},  // a sibling folder
        {Folder + L"\\bin", false},
        {L"C:\\Users\\Map Maker\\AppData\\Local\\Programs", false},
        {L"%LOCALAPPDATA%\\Programs\\mpremark", false},  // never expanded
        {Folder + L" ", false},
        {L"", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SameEntry(c.Entry, Folder), c.Same) << Narrow(c.Entry);
    // Letter case beyond ASCII, as file names compare.
    EXPECT_TRUE(SameEntry(L"d:\\\x043f\x0430\x043f\x043a\x0438\\BIN", Cyrillic));
    EXPECT_FALSE(SameEntry(L"d:\\\x043f\x0430\x043f\x043a\x0430\\BIN", Cyrillic));
    // A drive's root keeps its backslash: "C:" is the current folder of C:.
    EXPECT_TRUE(SameEntry(L"C:\\", L"c:\\"));
    EXPECT_FALSE(SameEntry(L"C:", L"C:\\"));
}

TEST(PathEntries, WhatCanBeAnEntry)
{
    EXPECT_TRUE(IsPathEntry(Folder));
    EXPECT_TRUE(IsPathEntry(Cyrillic));
    EXPECT_FALSE(IsPathEntry(L""));
    EXPECT_FALSE(IsPathEntry(L"C:\\a;b"));
    EXPECT_FALSE(IsPathEntry(L"\"C:\\a\""));
}

// Adding then taking out: the value after each, and the value given back
// exactly by the removal.
TEST(PathEntries, AddedOnceAndTakenOutExactly)
{
    const std::wstring Long = LongValue(2500);
    struct TCase {
        std::string What;
        std::wstring Before, Added;
    };
    const std::vector<TCase> cases = {
        {"no value", L"", Folder},
        {"one entry", L"C:\\Windows", L"C:\\Windows;" + Folder},
        {"a trailing ;", L"C:\\Windows;", L"C:\\Windows;" + Folder + L";"},
        {"only ;", L";", L";" + Folder + L";"},
        {"empty entries kept", L"A;;B;;", L"A;;B;;" + Folder + L";"},
        {"empty entry before the end", L"A;;B", L"A;;B;" + Folder},
        {"%VAR% entries as written", L"%SystemRoot%\\system32;%USERPROFILE%\\bin",
         L"%SystemRoot%\\system32;%USERPROFILE%\\bin;" + Folder},
        {"the folder through a %VAR% is another entry", L"%LOCALAPPDATA%\\Programs\\mpremark",
         L"%LOCALAPPDATA%\\Programs\\mpremark;" + Folder},
        {"a sibling folder", Folder + L"-tiles\\bin", Folder + L"-tiles\\bin;" + Folder},
        {"a folder below", Folder + L"\\bin;X", Folder + L"\\bin;X;" + Folder},
        {"a ; inside quotes", L"\"C:\\a;b\";C:\\c", L"\"C:\\a;b\";C:\\c;" + Folder},
        {"Cyrillic", Cyrillic, Cyrillic + L";" + Folder},
        {"over 2,000 characters", Long, Long + L";" + Folder},
    };
    for (const TCase& c : cases) {
        const PathEditResult added = WithEntry(c.Before, Folder);
        EXPECT_STREQ(Name(added.Outcome), "Changed") << c.What;
        EXPECT_EQ(added.Value, c.Added) << c.What;
        // Once: adding again changes nothing.
        const PathEditResult again = WithEntry(added.Value, Folder);
        EXPECT_STREQ(Name(again.Outcome), "Unchanged") << c.What;
        EXPECT_EQ(again.Value, added.Value) << c.What;

        const PathEditResult removed = WithoutEntry(added.Value, Folder);
        EXPECT_STREQ(Name(removed.Outcome), "Changed") << c.What;
        EXPECT_EQ(removed.Value, c.Before) << c.What;
    }
}

TEST(PathEntries, AlreadyThereInAnyFormIsNotAddedAgain)
{
    for (const std::wstring& value : std::vector<std::wstring>{Folder, L"A;" + Folder + L"\\;B", L"A;C:\\USERS\\MAP MAKER\\APPDATA\\LOCAL\\PROGRAMS\\MPREMARK",
                                      L"\"" + Folder + L"\";B"}) {
        const PathEditResult added = WithEntry(value, Folder);
        EXPECT_STREQ(Name(added.Outcome), "Unchanged") << Narrow(value);
        EXPECT_EQ(added.Value, value);
    }
}

TEST(PathEntries, TakingOutAnEntryThatIsNotThereChangesNothing)
{
    for (const std::wstring& value : std::vector<std::wstring>{L"", L";", L"A;;B;",
                                      Folder + L"-tiles\\bin;" + Folder + L"\\bin",
                                      L"%LOCALAPPDATA%\\Programs\\mpremark", LongValue(40000)}) {
        const PathEditResult removed = WithoutEntry(value, Folder);
        EXPECT_STREQ(Name(removed.Outcome), "Unchanged") << Narrow(value);
        EXPECT_EQ(removed.Value, value);
    }
}

// Wherever the entry stands (a user may have moved it), it goes with one
// separator beside it, and in another letter case too; of two, the last
// goes.
TEST(PathEntries, TakenOutWhereverItStands)
{
    struct TCase {
        std::wstring Before, After;
    };
    const std::vector<TCase> cases = {
        {Folder + L";A;B", L"A;B"},
        {L"A;" + Folder + L";B", L"A;B"},
        {L"A;;" + Folder + L";;B", L"A;;;B"},
        {L"A;" + Folder + L"\\", L"A"},
        {L"A;C:\\USERS\\MAP MAKER\\APPDATA\\LOCAL\\PROGRAMS\\MPREMARK;B", L"A;B"},
        {Folder + L";A;" + Folder, Folder + L";A"},
        {Folder + L"-tiles\\bin;" + Folder + L";%X%", Folder + L"-tiles\\bin;%X%"},
    };
    for (const TCase& c : cases) {
        const PathEditResult removed = WithoutEntry(c.Before, Folder);
        EXPECT_STREQ(Name(removed.Outcome), "Changed") << Narrow(c.Before);
        EXPECT_EQ(removed.Value, c.After) << Narrow(c.Before);
    }
}

// The value's limit: up to it the entry goes in; past it the value is
// left as it was.
TEST(PathEntries, TheValuesLimit)
{
    const std::size_t room = MaxPathValueLength - Folder.size() - 1;  // the value and ";" + Folder fill it
    std::wstring fits = LongValue(room);
    fits.resize(room, L'x');
    const PathEditResult added = WithEntry(fits, Folder);
    EXPECT_STREQ(Name(added.Outcome), "Changed");
    EXPECT_EQ(added.Value.size(), MaxPathValueLength);

    const std::wstring tooLong = fits + L"x";
    const PathEditResult refused = WithEntry(tooLong, Folder);
    EXPECT_STREQ(Name(refused.Outcome), "TooLong");
    EXPECT_EQ(refused.Value, tooLong);

    // A value already past the limit still loses the entry on removal.
    const std::wstring over = LongValue(40000) + L";" + Folder;
    const PathEditResult removed = WithoutEntry(over, Folder);
    EXPECT_STREQ(Name(removed.Outcome), "Changed");
    EXPECT_EQ(removed.Value, LongValue(40000));
}

// A scratch key of this test under HKCU\Software, volatile (gone at the
// latest when the user logs off) and deleted with the object.
class TScratchKey {
public:
    TScratchKey()
    {
        Name_ = L"Software\\mpremark-test-" + std::to_wstring(::GetCurrentProcessId());
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, Name_.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &Key_, nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot make a scratch registry key");
    }
    ~TScratchKey()
    {
        ::RegCloseKey(Key_);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, Name_.c_str());
    }
    TScratchKey(const TScratchKey&) = delete;
    TScratchKey& operator=(const TScratchKey&) = delete;
    HKEY Handle() const { return Key_; }

    void Set(DWORD type, const std::wstring& text)
    {
        ASSERT_EQ(::RegSetValueExW(Key_, L"Path", 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
    }
    // The value's type and text as the registry gives them; type 0 when
    // there is none.
    std::pair<DWORD, std::wstring> Value(const wchar_t* name = L"Path") const
    {
        DWORD type = 0, bytes = 0;
        if (::RegQueryValueExW(Key_, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
            return {0, L""};
        std::wstring text(bytes / sizeof(wchar_t), L'\0');
        ::RegQueryValueExW(Key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return {type, text};
    }

private:
    std::wstring Name_;
    HKEY Key_ = nullptr;
};

TEST(UserPathValue, TypeAndWholeLengthKept)
{
    const std::wstring expandable = L"%SystemRoot%\\system32;" + LongValue(5000) + L";" + Cyrillic;
    for (const DWORD type : {DWORD{REG_EXPAND_SZ}, DWORD{REG_SZ}}) {
        TScratchKey key;
        key.Set(type, expandable);
        PathValueEdit edit = AddToPathValue(key.Handle(), Folder);
        EXPECT_EQ(edit.Error, ERROR_SUCCESS);
        EXPECT_STREQ(Name(edit.Outcome), "Changed");
        EXPECT_EQ(key.Value(), std::make_pair(type, expandable + L";" + Folder));

        edit = AddToPathValue(key.Handle(), Folder);
        EXPECT_STREQ(Name(edit.Outcome), "Unchanged");

        edit = RemoveFromPathValue(key.Handle(), Folder);
        EXPECT_EQ(edit.Error, ERROR_SUCCESS);
        EXPECT_STREQ(Name(edit.Outcome), "Changed");
        EXPECT_EQ(key.Value(), std::make_pair(type, expandable));
    }
}

// No value: made as REG_EXPAND_SZ, as Windows keeps the user's Path, and
// deleted again when the entry was all it held.
TEST(UserPathValue, MadeWhereThereIsNoneAndDeletedWhenEmptied)
{
    TScratchKey key;
    EXPECT_EQ(AddToPathValue(key.Handle(), Folder).Error, ERROR_SUCCESS);
    EXPECT_EQ(key.Value(), std::make_pair(DWORD{REG_EXPAND_SZ}, Folder));
    EXPECT_EQ(RemoveFromPathValue(key.Handle(), Folder).Error, ERROR_SUCCESS);
    EXPECT_EQ(key.Value().first, 0u);
    EXPECT_STREQ(Name(RemoveFromPathValue(key.Handle(), Folder).Outcome), "Unchanged");
}

// A value that is not text, or holds a null before its end, is no list the
// editing can keep whole: it is left alone, with an error.
TEST(UserPathValue, ValueThatIsNoTextLeftAlone)
{
    TScratchKey key;
    const std::wstring twoStrings(L"A\0B\0", 4);
    ASSERT_EQ(::RegSetValueExW(key.Handle(), L"Path", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(twoStrings.c_str()),
                  static_cast<DWORD>((twoStrings.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
    EXPECT_EQ(AddToPathValue(key.Handle(), Folder).Error, ERROR_INVALID_DATA);
    EXPECT_EQ(key.Value().first, DWORD{REG_MULTI_SZ});

    const std::wstring inner(L"A\0B", 3);
    ASSERT_EQ(::RegSetValueExW(key.Handle(), L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(inner.c_str()),
                  static_cast<DWORD>((inner.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
    EXPECT_EQ(AddToPathValue(key.Handle(), Folder).Error, ERROR_INVALID_DATA);
    EXPECT_EQ(RemoveFromPathValue(key.Handle(), Folder).Error, ERROR_INVALID_DATA);
}

// path-entry.exe run as the installer runs it, its standard output and
// error on one pipe: its line is UTF-16 after a byte order mark, which the
// installer shows as Unicode text, so that a folder in Cyrillic reads
// right in its details (only asked to take off a folder that is not on the
// PATH: the user's PATH stays as it is).
TEST(PathEntryProgram, ItsLinesAreUnicodeTextOnAPipe)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    const THandle reading(readEnd);
    THandle writing(writeEnd);
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    const std::wstring folder = Cyrillic + L"\\mpremark-test-nowhere";
    std::wstring commandLine = L"\"" MPREMARK_PATH_ENTRY_PROGRAM "\" remove \"" + folder + L"\"";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &process))
        << ::GetLastError();
    const THandle processHandle(process.hProcess), thread(process.hThread);
    ::CloseHandle(writing.Release());  // the program holds the only writing end
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 2u);
    const std::wstring expected = L"\xFEFF" + folder + L" is not on the PATH\r\n";
    ASSERT_EQ(bytes.size(), expected.size() * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)), expected);
}

}  // namespace
}  // namespace mpremark::test
