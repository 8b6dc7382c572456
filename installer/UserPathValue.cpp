#include "UserPathValue.h"

#include <vector>

namespace mpremark {

namespace {

constexpr const wchar_t* ValueName = L"Path";

PathValueEdit Write(HKEY key, const PathValue& before, const PathEditResult& edit)
{
    if (edit.Outcome != PathEdit::Changed)
        return {edit.Outcome, ERROR_SUCCESS};
    LSTATUS error = ERROR_SUCCESS;
    if (edit.Value.empty()) {
        error = ::RegDeleteValueW(key, ValueName);
    } else {
        const auto bytes = static_cast<DWORD>((edit.Value.size() + 1) * sizeof(wchar_t));
        error = ::RegSetValueExW(key, ValueName, 0, before.Type,
            reinterpret_cast<const BYTE*>(edit.Value.c_str()), bytes);
    }
    return {error == ERROR_SUCCESS ? PathEdit::Changed : edit.Outcome, error};
}

}  // namespace

LSTATUS ReadPathValue(HKEY key, PathValue& value)
{
    value = PathValue{};
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        DWORD type = 0;
        auto bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        const LSTATUS error = ::RegQueryValueExW(key, ValueName, nullptr, &type,
            reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (error == ERROR_FILE_NOT_FOUND)
            return ERROR_SUCCESS;
        if (error == ERROR_MORE_DATA) {
            buffer.resize(bytes / sizeof(wchar_t) + 1);
            continue;
        }
        if (error != ERROR_SUCCESS)
            return error;
        if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes % sizeof(wchar_t) != 0)
            return ERROR_INVALID_DATA;
        std::size_t length = bytes / sizeof(wchar_t);
        while (length > 0 && buffer[length - 1] == L'\0')
            --length;  // the terminating null, stored or not
        const std::wstring text(buffer.data(), length);
        if (text.find(L'\0') != std::wstring::npos)
            return ERROR_INVALID_DATA;
        value.Exists = true;
        value.Type = type;
        value.Text = text;
        return ERROR_SUCCESS;
    }
}

PathValueEdit AddToPathValue(HKEY key, const std::wstring& folder)
{
    PathValue before;
    if (const LSTATUS error = ReadPathValue(key, before); error != ERROR_SUCCESS)
        return {PathEdit::Unchanged, error};
    return Write(key, before, WithEntry(before.Text, folder));
}

PathValueEdit RemoveFromPathValue(HKEY key, const std::wstring& folder)
{
    PathValue before;
    if (const LSTATUS error = ReadPathValue(key, before); error != ERROR_SUCCESS)
        return {PathEdit::Unchanged, error};
    return Write(key, before, WithoutEntry(before.Text, folder));
}

}  // namespace mpremark
