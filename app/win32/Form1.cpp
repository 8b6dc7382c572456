#include "Form1.h"

#include "ApplicationTitle.h"
#include "FormLayout.h"
#include "WindowsFileSystem.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using mpremark::FormControl;
using mpremark::TControlKind;
using mpremark::TControlLayout;

namespace {

const wchar_t FormClassName[] = L"TForm1";

// The identifier of the layout's first entry; each control's is that plus
// its place in the layout. Above the dialog keys' IDOK and IDCANCEL, which
// Enter and Esc send.
constexpr int FirstControlIdentifier = 100;

// A fixed single border with a title bar, a system menu, a minimise button
// and no maximise button. Not clipping its children: the form paints the
// inside of the group box, which paints only its frame and caption.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

// Every control is a group of its own, so that the arrow keys do not move
// between them; Tab takes the layout's order (TForm1::TakeKeys).
DWORD ControlStyle(TControlKind kind)
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    switch (kind) {
    case TControlKind::ComboBox:
        return child | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    case TControlKind::Button:
        return child | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
    case TControlKind::GroupBox:
        // Drawn under CheckBox3, which lies in its area.
        return child | WS_GROUP | WS_CLIPSIBLINGS | BS_GROUPBOX;
    case TControlKind::CheckBox:
        // POI's box reaches into POLYLINE's: clipped by the boxes above it
        // (TForm1::TForm1 puts each box over the one before), it paints
        // only its own part, and clicks there go to the box drawn there.
        return child | WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX;
    case TControlKind::Form:
        break;
    }
    return FormStyle;
}

const wchar_t* ControlClass(TControlKind kind)
{
    return kind == TControlKind::ComboBox ? L"COMBOBOX" : L"BUTTON";
}

std::wstring Wide(const char* utf8)
{
    return mpremark::WideFromUtf8(utf8);
}

int ScreenDotsPerInch()
{
    const HDC screen = ::GetDC(nullptr);
    const int dotsPerInch = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dotsPerInch > 0 ? dotsPerInch : 96;
}

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure)
{
    // The controls' classes, the themed ones of Common Controls 6 where the
    // program's manifest asks for them.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The program's icon (resource 1 of mpremark-gui.rc); none in a program
    // built without it.
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = FormClassName;
    // Registered once per program; a second registration fails harmlessly.
    ::RegisterClassExW(&windowClass);
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool Checked(HWND box)
{
    return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

wchar_t SmallLetter(wchar_t unit)
{
    // CharLowerW takes one character in the low word of its argument.
    return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(
        ::CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(unit)))));
}

}  // namespace

TForm1::TForm1(int dotsPerInch)
    : DotsPerInch_(dotsPerInch > 0 ? dotsPerInch : ScreenDotsPerInch())
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    RegisterFormClass(instance, &TForm1::WindowProcedure);
    const auto scaled = [this](int length) { return mpremark::ScaledToScreen(length, DotsPerInch_); };

    // The form: its client area as the layout gives it, centred on the
    // screen.
    const TControlLayout& form = mpremark::FormLayout().front();
    RECT frame = {0, 0, scaled(form.Width), scaled(form.Height)};
    ::AdjustWindowRectEx(&frame, FormStyle, FALSE, FormExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    ::CreateWindowExW(FormExStyle, FormClassName, Wide(form.Text).c_str(), FormStyle, left, top, width, height,
                      nullptr, nullptr, instance, this);
    if (!Handle_)
        throw std::runtime_error("the window cannot be made");

    // "MS Sans Serif" at 8 points.
    LOGFONTW font = {};
    font.lfHeight = -::MulDiv(mpremark::FormFontPoints, DotsPerInch_, 72);
    font.lfCharSet = DEFAULT_CHARSET;
    const std::wstring family = Wide(mpremark::FormFontFamily);
    family.copy(font.lfFaceName, LF_FACESIZE - 1);
    Font_ = ::CreateFontIndirectW(&font);
    ::SendMessageW(Handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font_), FALSE);

    // The controls, each parent before its children, each with its
    // identifier (FirstControlIdentifier and its place in the layout).
    int identifier = FirstControlIdentifier - 1;
    for (const TControlLayout& control : mpremark::FormLayout()) {
        ++identifier;
        if (control.Kind == TControlKind::Form)
            continue;
        const HWND parent = Control(control.Parent);
        const DWORD exStyle = control.Kind == TControlKind::GroupBox ? WS_EX_CONTROLPARENT : 0;
        // A combo box's height is that of its edit field and dropped list
        // together; the field is set below.
        const int height = control.Kind == TControlKind::ComboBox ? scaled(control.Height) * 8 : scaled(control.Height);
        const HWND window = ::CreateWindowExW(
            exStyle, ControlClass(control.Kind), Wide(control.Text).c_str(), ControlStyle(control.Kind),
            scaled(control.Left), scaled(control.Top), scaled(control.Width), height, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifier)), instance, nullptr);
        if (!window) {
            ::DestroyWindow(Handle_);
            ::DeleteObject(Font_);
            throw std::runtime_error(std::string("the control ") + control.Name + " cannot be made");
        }
        ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font_), FALSE);
        if (control.Kind == TControlKind::CheckBox)
            ::SendMessageW(window, BM_SETCHECK, control.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    CommentOutButton = Control("Button1");
    UncommentButton = Control("Button2");
    SkipGroup = Control("GroupBox1");
    SkipPolygonBox = Control("CheckBox3");
    SkipPoiBox = Control("CheckBox1");
    SkipPolylineBox = Control("CheckBox2");
    FragmentBox = Control("ComboBox1");

    // The list only suggests: a typed fragment is used as it is.
    for (const std::string& fragment : mpremark::FragmentSuggestions())
        ::SendMessageW(FragmentBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(fragment.c_str()).c_str()));
    // The closed combo box's height follows its edit field's by the
    // system's own measure, which a look at the result corrects.
    const int wanted = scaled(FormControl("ComboBox1").Height);
    LRESULT field = ::SendMessageW(FragmentBox, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int look = 0; look < 3 && field != CB_ERR; ++look) {
        RECT closed;
        ::GetWindowRect(FragmentBox, &closed);
        const int height = closed.bottom - closed.top;
        if (height == wanted || field + wanted - height <= 0)
            break;
        field += wanted - height;
        ::SendMessageW(FragmentBox, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }

    // POLYLINE over POI, whose area reaches into its square and caption;
    // CheckBox3 over the group box, whose area it lies in.
    ::SetWindowPos(SkipPolylineBox, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(SkipPolygonBox, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TForm1::~TForm1()
{
    if (IsOpen())
        ::DestroyWindow(Handle_);
    if (Font_)
        ::DeleteObject(Font_);
}

void TForm1::Show(int showCommand)
{
    ::ShowWindow(Handle_, showCommand);
    ::UpdateWindow(Handle_);
    ::SetFocus(Control(mpremark::FormFirstFocus));
}

HWND TForm1::Control(const std::string& name) const
{
    if (name == mpremark::FormLayout().front().Name)
        return Handle_;
    const std::vector<TControlLayout>& layout = mpremark::FormLayout();
    const auto found = std::find_if(layout.begin(), layout.end(),
                                    [&name](const TControlLayout& control) { return name == control.Name; });
    if (found == layout.end())
        return nullptr;
    // The control is made with its place in the layout as its identifier.
    const int identifier = FirstControlIdentifier + static_cast<int>(found - layout.begin());
    const HWND parent = Control(found->Parent);
    return parent ? ::GetDlgItem(parent, identifier) : nullptr;
}

bool TForm1::TakeKeys(MSG& message)
{
    if (!IsOpen() || (message.hwnd != Handle_ && !::IsChild(Handle_, message.hwnd)))
        return false;
    // Enter (and the keypad's) presses the focused button, as Space does;
    // once for a key held down. Elsewhere, in the fragment's box, it does
    // nothing.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
        (message.hwnd == CommentOutButton || message.hwnd == UncommentButton)) {
        const bool repeated = (message.lParam & (LPARAM(1) << 30)) != 0;
        if (!repeated)
            ::SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0) {
        std::vector<HWND> sequence;
        for (const std::string& name : mpremark::FormTabSequence())
            sequence.push_back(Control(name));
        // The combo box's edit field has the focus when the combo box has.
        HWND focus = ::GetFocus();
        if (focus && ::GetParent(focus) == FragmentBox)
            focus = FragmentBox;
        const auto at = std::find(sequence.begin(), sequence.end(), focus);
        const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(sequence.size());
        std::ptrdiff_t next = 0;
        if (at != sequence.end()) {
            const std::ptrdiff_t step = ::GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
            next = ((at - sequence.begin()) + step) % count;
        }
        ::SetFocus(sequence[static_cast<std::size_t>(next)]);
        return true;
    }
    return ::IsDialogMessageW(Handle_, &message) != FALSE;
}

std::wstring TForm1::ApplicationTitle(const std::wstring& executablePath)
{
    const std::u16string path(executablePath.begin(), executablePath.end());
    const auto toLower = [](char16_t unit) { return static_cast<char16_t>(SmallLetter(static_cast<wchar_t>(unit))); };
    const std::u16string title = mpremark::ApplicationTitle(path, toLower);
    return std::wstring(title.begin(), title.end());
}

std::optional<std::wstring> TForm1::ChooseFile()
{
    // The system's dialog with its own title, no filter and no initial
    // folder, the read-only box hidden; any name is accepted, of a file or
    // a folder that exists or not.
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(LastFile_.begin(), std::min(LastFile_.size(), file.size() - 1), file.begin());
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Handle_;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!::GetOpenFileNameW(&dialog))
        return std::nullopt;
    // Offered again on the next click.
    LastFile_ = file.data();
    return LastFile_;
}

void TForm1::ShowError(const std::wstring& text)
{
    ShowMessageBox(text, MB_ICONERROR);
}

void TForm1::ShowWarning(const std::wstring& text)
{
    ShowMessageBox(text, MB_ICONWARNING);
}

void TForm1::ShowMessageBox(const std::wstring& text, UINT icon)
{
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    const std::wstring title = ApplicationTitle(std::wstring(path.data(), length));
    ::MessageBoxW(Handle_, text.c_str(), title.c_str(), MB_OK | icon);
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return form ? form->Respond(message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm1::Respond(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            const HWND from = reinterpret_cast<HWND>(lParam);
            if (from && from == CommentOutButton) {
                CommentOutButtonClick();
                return 0;
            }
            if (from && from == UncommentButton) {
                UncommentButtonClick();
                return 0;
            }
        }
        break;
    case WM_ACTIVATE:
        // The keyboard goes back to the control that had it, as in a dialog.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus && ::IsChild(Handle_, focus))
                LastFocus_ = focus;
        } else {
            ::SetFocus(LastFocus_ && ::IsWindow(LastFocus_) ? LastFocus_
                                                            : Control(mpremark::FormFirstFocus));
        }
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(Handle_, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(Handle_, message, wParam, lParam);
}

void TForm1::CommentOutButtonClick()
{
    RunPass(mpremark::TPass::CommentOut);
}

void TForm1::UncommentButtonClick()
{
    RunPass(mpremark::TPass::Uncomment);
}

void TForm1::RunPass(mpremark::TPass pass)
{
    const std::optional<std::wstring> path = ChooseFile();
    if (!path)
        return;
    using TOutcome = mpremark::TFormPassResult::TOutcome;
    const mpremark::TFormPassResult result = mpremark::RunFormPass(pass, mpremark::Utf8FromWide(*path), Controls());
    switch (result.Outcome) {
    case TOutcome::LinesMoved:
        ::DestroyWindow(Handle_);
        return;
    case TOutcome::NoLineMoved:
        ShowWarning(mpremark::WideFromUtf8(result.Text));
        return;
    case TOutcome::Failed:
        ShowError(mpremark::WideFromUtf8(result.Text));
        return;
    }
}

mpremark::TFormControls TForm1::Controls() const
{
    mpremark::TFormControls controls;
    controls.FragmentText = mpremark::Utf8FromWide(WindowText(FragmentBox));
    for (std::size_t kind = 0; kind < mpremark::ObjectKindCount; ++kind)
        controls.Skip[kind] = Checked(Control(std::string(mpremark::ObjectKinds[kind].BoxName)));
    return controls;
}
