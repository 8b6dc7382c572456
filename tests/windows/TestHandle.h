#pragma once
// A handle of a Windows test's, closed with the object.

#include <windows.h>

namespace mpremark::test {

class THandle {
public:
    explicit THandle(HANDLE handle = INVALID_HANDLE_VALUE) : Handle_(handle) {}
    ~THandle()
    {
        if (Handle_ != INVALID_HANDLE_VALUE && Handle_ != nullptr)
            ::CloseHandle(Handle_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return Handle_; }
    // Gives the handle up, to be closed by another.
    HANDLE Release()
    {
        const HANDLE handle = Handle_;
        Handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE Handle_;
};

}  // namespace mpremark::test
