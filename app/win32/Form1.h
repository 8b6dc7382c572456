#pragma once
// app/win32/: the window of mpremark-gui on Windows, over the Win32 API,
// built from the window's shared layout (app/FormLayout.h); what its
// buttons do is shared too (app/FormPass.h). The program's icon, version
// information and manifest (themed controls, awareness of the screen's
// density) are in mpremark-gui.rc.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "FormPass.h"

#include <optional>
#include <string>

// The main window. Its controls are public so that tests can read and drive
// them; the window has no state beyond what they hold and the dialog's last
// file name.
class TForm1 {
public:
    // Builds the window, hidden, with its layout scaled from 96 dpi to
    // dotsPerInch (0: the screen's).
    explicit TForm1(int dotsPerInch = 0);
    virtual ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return Handle_; }
    // Until the window is closed: after a pass, or by the user.
    bool IsOpen() const { return ::IsWindow(Handle_) != FALSE; }
    // Shows the window and gives the keyboard to the first control.
    void Show(int showCommand = SW_SHOWNORMAL);

    // Takes the keys that move between the controls (Tab in the layout's
    // order, and what dialogs do with Enter, Esc and the arrows); true when
    // message was taken and is not to be dispatched.
    bool TakeKeys(MSG& message);

    HWND CommentOutButton = nullptr;  // Button1
    HWND UncommentButton = nullptr;   // Button2
    HWND SkipGroup = nullptr;         // GroupBox1
    HWND SkipPolygonBox = nullptr;    // CheckBox3, a child of the window, not of SkipGroup
    HWND SkipPoiBox = nullptr;        // CheckBox1
    HWND SkipPolylineBox = nullptr;   // CheckBox2
    HWND FragmentBox = nullptr;       // ComboBox1
    // The control of that name in the layout; nullptr for another name.
    HWND Control(const std::string& name) const;

    // The title of the program's message boxes: the executable's file name
    // by the shared rule, with the system's lower case.
    static std::wstring ApplicationTitle(const std::wstring& executablePath);

protected:
    // Asks for the map file; nothing when the user cancels. Tests replace it
    // so that they need not drive the system's dialog.
    virtual std::optional<std::wstring> ChooseFile();
    // Show an error, and a pass that moved no line, in the system's message
    // box. Tests replace them too.
    virtual void ShowError(const std::wstring& text);
    virtual void ShowWarning(const std::wstring& text);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Respond(UINT message, WPARAM wParam, LPARAM lParam);

    void CommentOutButtonClick();
    void UncommentButtonClick();
    // Asks for a file and runs the pass on it. When lines moved, closes the
    // window; when none did, or on an error, says so and leaves everything
    // as it was.
    void RunPass(mpremark::TPass pass);
    mpremark::TFormControls Controls() const;
    // The message box captioned with the program's title.
    void ShowMessageBox(const std::wstring& text, UINT icon);

    HWND Handle_ = nullptr;
    HFONT Font_ = nullptr;
    int DotsPerInch_ = 96;
    // The file name the dialog offers: the last one chosen.
    std::wstring LastFile_;
    // The control that had the keyboard when the window was left.
    HWND LastFocus_ = nullptr;
};
