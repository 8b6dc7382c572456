// The Windows main window, in process: built as the layout says at two
// screen densities, keyboard order, both passes with the file dialog
// replaced, the fragment through each map's code page, a pass that moved no
// line and errors with the message box replaced; and the program's --help
// and --version.

#include "Form1.h"
#include "CodePageMaps.h"
#include "EInOutError.h"
#include "FormLayout.h"
#include "ProgramOptions.h"
#include "TempFolder.h"
#include "TestHandle.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mpremark {
namespace {

using test::ReadFile;
using test::THandle;
using test::TTempFolder;
using test::WriteFile;

// The window with the file dialog and the message boxes replaced: the
// dialog gives Choice (nothing: cancelled), the boxes record what they were
// asked.
class TTestForm : public TForm1 {
public:
    using TForm1::TForm1;

    std::optional<std::wstring> Choice;
    int Asked = 0;
    std::vector<std::wstring> Errors;
    std::vector<std::wstring> Warnings;

protected:
    std::optional<std::wstring> ChooseFile() override
    {
        ++Asked;
        return Choice;
    }
    void ShowError(const std::wstring& text) override { Errors.push_back(text); }
    void ShowWarning(const std::wstring& text) override { Warnings.push_back(text); }
};

// The system's words for one of its error numbers, as the boxes show them.
std::wstring Words(DWORD code)
{
    return WideFromUtf8(SystemErrorWords(static_cast<int>(code)));
}

// What the core writes for these settings, beside the map.
std::string CoreOutput(TPass pass, const TTempFolder& folder, const std::wstring& fragment, bool skipPoi,
                       bool skipPolyline, bool skipPolygon)
{
    TScanSettings settings;
    settings.Fragments = {Utf8FromWide(fragment)};
    settings.Skip = {skipPoi, skipPolyline, skipPolygon};
    TPassOptions options;
    options.OutputPath = folder / "expected.mp";
    RunPass(pass, folder / "map.mp", settings, options);
    const std::string output = ReadFile(folder / "expected.mp");
    std::filesystem::remove(test::PathOf(folder / "expected.mp"));
    return output;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The control's place relative to its parent's client area.
RECT PlaceOf(HWND control)
{
    RECT place;
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool IsChecked(HWND box)
{
    return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND box, bool checked)
{
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Press(HWND button)
{
    ::SendMessageW(button, BM_CLICK, 0, 0);
}

HWND Focused()
{
    // The combo box's edit field stands for the combo box.
    HWND focus = ::GetFocus();
    wchar_t name[16] = {};
    if (focus && ::GetClassNameW(focus, name, 16) && std::wstring(name) == L"Edit")
        focus = ::GetParent(focus);
    return focus;
}

// Under Wine, windows are made on an X display: without one (no DISPLAY)
// the tests are skipped. On Windows they always run.
class Win32FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        const bool wine = ntdll && ::GetProcAddress(ntdll, "wine_get_version");
        if (wine && !::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0))
            GTEST_SKIP() << "no X display for Wine's windows: run under Xvfb (scripts/check-windows does)";
    }
};

// A Tab key as the message loop hands it over, with Shift up or down.
void PressTab(TForm1& form, bool shift)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    MSG message = {};
    message.hwnd = ::GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = VK_TAB;
    EXPECT_TRUE(form.TakeKeys(message));
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
}

// Objects of all three kinds with lines of two fragments, so that each check
// box and the fragment change what a pass writes.
const std::string Map =
    "[IMG ID]\r\nName=Test\r\n[END-IMG ID]\r\n"
    "; Nas=10\r\n[POI]\r\nType=0x2f00\r\nNas=11\r\nKOATUU=1\r\n[END]\r\n"
    "; Nas=20\r\n; KOATUU=2\r\n[POLYLINE]\r\nType=0x1\r\nNas=21\r\n[END]\r\n"
    "; Nas=30\r\n[POLYGON]\r\nType=0x4e\r\n  Nas=31\r\n\r\n[END]\r\n";

TEST_F(Win32FormTest, EveryControlIsWhereTheLayoutSaysAtEachDensity)
{
    struct TControlCase {
        const char* Name;
        const wchar_t* Class;
        const char* Parent;
        RECT Place;  // at 96 dpi
        const wchar_t* Text;
        int Checked;  // -1: no check box
        LONG Type;    // the button's type, or the combo box's
    };
    const TControlCase controls[] = {
        {"ComboBox1", L"ComboBox", "Form1", {8, 8, 284, 29}, L"", -1, CBS_DROPDOWN},
        {"Button1", L"Button", "Form1", {6, 32, 285, 57}, L"Закоментарить строчки с этим фрагментом", -1,
         BS_PUSHBUTTON},
        {"Button2", L"Button", "Form1", {6, 58, 285, 83}, L"Раскоментарить строчки с этим фрагментом", -1,
         BS_PUSHBUTTON},
        {"GroupBox1", L"Button", "Form1", {8, 88, 281, 129}, L"Не сканировать:", -1, BS_GROUPBOX},
        {"CheckBox1", L"Button", "GroupBox1", {16, 16, 113, 33}, L"POI", 0, BS_AUTOCHECKBOX},
        {"CheckBox2", L"Button", "GroupBox1", {80, 16, 177, 33}, L"POLYLINE", 1, BS_AUTOCHECKBOX},
        {"CheckBox3", L"Button", "Form1", {184, 104, 281, 121}, L"POLYGON", 1, BS_AUTOCHECKBOX},
    };
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const auto scaled = [dpi](LONG length) { return ::MulDiv(length, dpi, 96); };
        TTestForm form(dpi);

        for (const TControlCase& c : controls) {
            SCOPED_TRACE(c.Name);
            const HWND control = form.Control(c.Name);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(ClassOf(control), c.Class);
            EXPECT_EQ(::GetParent(control), form.Control(c.Parent));
            const RECT place = PlaceOf(control);
            EXPECT_EQ(place.left, scaled(c.Place.left));
            EXPECT_EQ(place.top, scaled(c.Place.top));
            EXPECT_EQ(place.right, scaled(c.Place.right));
            EXPECT_EQ(place.bottom, scaled(c.Place.bottom));
            EXPECT_EQ(TextOf(control), c.Text);
            const LONG style = ::GetWindowLongW(control, GWL_STYLE);
            const LONG type = ClassOf(control) == L"Button" ? (style & BS_TYPEMASK) : (style & 3);
            EXPECT_EQ(type, c.Type);
            if (c.Checked >= 0) {
                EXPECT_EQ(IsChecked(control), c.Checked == 1);
            }
            // Every control but the group box takes the keyboard.
            EXPECT_EQ((style & WS_TABSTOP) != 0, c.Type != BS_GROUPBOX);
        }

        // The form: its client area, frame, caption and font.
        RECT client;
        ::GetClientRect(form.Handle(), &client);
        EXPECT_EQ(client.right, scaled(290));
        EXPECT_EQ(client.bottom, scaled(137));
        const LONG style = ::GetWindowLongW(form.Handle(), GWL_STYLE);
        EXPECT_TRUE(style & WS_MINIMIZEBOX);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_FALSE(style & WS_MAXIMIZEBOX);
        EXPECT_FALSE(style & WS_THICKFRAME);
        EXPECT_EQ(TextOf(form.Handle()), L"Ремарщик :)");
        EXPECT_EQ(ClassOf(form.Handle()), L"TForm1");
        for (const HWND window : {form.CommentOutButton, form.SkipGroup, form.SkipPolygonBox, form.FragmentBox}) {
            LOGFONTW font = {};
            const auto handle = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
            ASSERT_EQ(::GetObjectW(handle, sizeof font, &font), static_cast<int>(sizeof font));
            EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
            EXPECT_EQ(font.lfHeight, -::MulDiv(8, dpi, 72));  // -11 at 96 dpi
        }
    }
}

TEST_F(Win32FormTest, CentredWithItsIconAndTheSuggestedFragments)
{
    TTestForm form(96);
    RECT frame;
    ::GetWindowRect(form.Handle(), &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_NE(::GetClassLongPtrW(form.Handle(), GCLP_HICON), 0u) << "the program's icon";

    // The version information the program carries, as Explorer shows it.
    wchar_t program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::vector<char> version(::GetFileVersionInfoSizeW(program, nullptr));
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(program, 0, static_cast<DWORD>(version.size()), version.data()));
    wchar_t* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(version.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                                 reinterpret_cast<void**>(&value), &length));
    EXPECT_EQ(std::wstring(value), WideFromUtf8(MPREMARK_VERSION));

    // The list suggests; the text is empty at start.
    ASSERT_EQ(::SendMessageW(form.FragmentBox, CB_GETCOUNT, 0, 0), 4);
    const std::vector<std::wstring> expected = {L"Nas=", L"ukrainian=", L"KOATUU=", L"russian="};
    for (int i = 0; i < 4; ++i) {
        wchar_t item[32] = {};
        ::SendMessageW(form.FragmentBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(item, expected[i]);
    }
    EXPECT_EQ(TextOf(form.FragmentBox), L"");

    // POLYGON belongs to the window, lies in the group box's area and is
    // drawn over it.
    RECT group, polygon, both;
    ::GetWindowRect(form.SkipGroup, &group);
    ::GetWindowRect(form.SkipPolygonBox, &polygon);
    ::UnionRect(&both, &group, &polygon);
    EXPECT_TRUE(::EqualRect(&both, &group));
    EXPECT_EQ(::GetTopWindow(form.Handle()), form.SkipPolygonBox);
}

TEST_F(Win32FormTest, TheFragmentHasTheKeyboardAtStartAndTabGoesButtonsBoxesComboBox)
{
    TTestForm form(96);
    form.Show(SW_SHOWNORMAL);
    EXPECT_EQ(Focused(), form.FragmentBox) << "the fragment's box has the keyboard at start";
    const std::vector<HWND> order = {form.CommentOutButton, form.UncommentButton, form.SkipPoiBox,
                                     form.SkipPolylineBox, form.SkipPolygonBox, form.FragmentBox};
    for (const HWND expected : order) {
        PressTab(form, false);
        EXPECT_EQ(Focused(), expected);
    }
    for (auto back = order.rbegin() + 1; back != order.rend(); ++back) {
        PressTab(form, true);
        EXPECT_EQ(Focused(), *back);
    }
    PressTab(form, true);
    EXPECT_EQ(Focused(), form.FragmentBox);
}

// The window shown over a map of its own, Map in folder's map.mp, which its
// dialog will choose, with fragment typed.
void ShowOverMap(TTestForm& form, const TTempFolder& folder, const wchar_t* fragment)
{
    WriteFile(folder / "map.mp", Map);
    form.Choice = WideFromUtf8(folder / "map.mp");
    ::SetWindowTextW(form.FragmentBox, fragment);
    form.Show(SW_SHOWNORMAL);
}

// A key as the message loop hands it over to the focused control: Enter or
// the keypad's (the extended key), pressed or held down.
MSG KeyDownMessage(WPARAM key, bool extended, bool held)
{
    MSG message = {};
    message.hwnd = ::GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1 | (extended ? LPARAM(1) << 24 : 0) | (held ? LPARAM(1) << 30 : 0);
    return message;
}

// Enter, of the main keys or the keypad's, presses the button that has the
// keyboard, once however long it is held; in the fragment's box it does
// nothing.
TEST_F(Win32FormTest, EnterPressesTheFocusedButton)
{
    struct TCase {
        const char* Name;
        HWND TForm1::*Focus;
        bool Extended;
        TPass Pass;
    };
    const TCase cases[] = {
        {"Enter on the first button", &TForm1::CommentOutButton, false, TPass::CommentOut},
        {"the keypad's Enter on the second", &TForm1::UncommentButton, true, TPass::Uncomment},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        TTestForm form(96);
        ShowOverMap(form, folder, L"Nas=");
        ::SetFocus(form.*c.Focus);
        MSG held = KeyDownMessage(VK_RETURN, c.Extended, true);
        EXPECT_TRUE(form.TakeKeys(held));
        EXPECT_EQ(form.Asked, 0) << "a key held down from before pressed the button";
        MSG pressed = KeyDownMessage(VK_RETURN, c.Extended, false);
        EXPECT_TRUE(form.TakeKeys(pressed));
        EXPECT_EQ(form.Asked, 1);
        EXPECT_FALSE(form.IsOpen());
        EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), CoreOutput(c.Pass, folder, L"Nas=", false, true, true));
    }

    TTempFolder folder;
    TTestForm form(96);
    ShowOverMap(form, folder, L"Nas=");
    ASSERT_EQ(Focused(), form.FragmentBox);
    MSG enter = KeyDownMessage(VK_RETURN, false, false);
    if (!form.TakeKeys(enter)) {
        ::TranslateMessage(&enter);
        ::DispatchMessageW(&enter);
    }
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    EXPECT_EQ(form.Asked, 0);
    EXPECT_TRUE(form.IsOpen());
    EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
}

// The pixels of a rectangle of the screen, as the window has drawn them.
std::vector<COLORREF> PixelsOf(const RECT& area)
{
    const HDC screen = ::GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            pixels.push_back(::GetPixel(screen, x, y));
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// POI's box (16, 97 wide) reaches into POLYLINE's (80): a point of
// POLYLINE's square or caption belongs to POLYLINE, for the mouse and for
// painting, at each density.
TEST_F(Win32FormTest, EachCheckBoxOwnsWhatItDraws)
{
    for (const int dotsPerInch : {96, 144}) {
        SCOPED_TRACE(dotsPerInch);
        TTestForm form(dotsPerInch);
        form.Show(SW_SHOWNORMAL);
        ::SetForegroundWindow(form.Handle());
        test::LetTheWindowsDraw(10, 20);
        RECT poi, polyline;
        ::GetWindowRect(form.SkipPoiBox, &poi);
        ::GetWindowRect(form.SkipPolylineBox, &polyline);
        ASSERT_GT(poi.right, polyline.left) << "the layout's boxes overlap";
        const auto scaled = [dotsPerInch](int length) { return ScaledToScreen(length, dotsPerInch); };
        const LONG middle = (polyline.top + polyline.bottom) / 2;

        // The mouse goes to the window under it: POLYLINE's square and the
        // start of its caption, POI's square.
        EXPECT_EQ(::WindowFromPoint(POINT{polyline.left + scaled(6), middle}), form.SkipPolylineBox);
        EXPECT_EQ(::WindowFromPoint(POINT{polyline.left + scaled(20), middle}), form.SkipPolylineBox);
        EXPECT_EQ(::WindowFromPoint(POINT{poi.left + scaled(6), middle}), form.SkipPoiBox);

        // POLYLINE's square and caption, where POI's box lies too, as they
        // look before and after POI takes the keyboard and is drawn anew.
        const RECT shared = {polyline.left, polyline.top, poi.right, polyline.bottom};
        const std::vector<COLORREF> before = PixelsOf(shared);
        ASSERT_NE(std::count(before.begin(), before.end(), before.front()), static_cast<std::ptrdiff_t>(before.size()))
            << "POLYLINE's square and caption are drawn there";
        ::SetFocus(form.SkipPoiBox);
        ::InvalidateRect(form.SkipPoiBox, nullptr, TRUE);
        ::UpdateWindow(form.SkipPoiBox);
        test::LetTheWindowsDraw(10, 20);
        ASSERT_EQ(Focused(), form.SkipPoiBox);
        EXPECT_EQ(PixelsOf(shared), before) << "POI painted over POLYLINE";
    }
}

TEST_F(Win32FormTest, TheKeyboardGoesBackToItsControlWhenTheWindowIsActiveAgain)
{
    TTestForm form(96);
    form.Show(SW_SHOWNORMAL);
    for (int press = 0; press < 3; ++press)
        PressTab(form, false);
    ASSERT_EQ(Focused(), form.SkipPoiBox);

    const HWND other = ::CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                         100, 100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    ::SetActiveWindow(other);
    EXPECT_NE(Focused(), form.SkipPoiBox);
    ::SetActiveWindow(form.Handle());
    EXPECT_EQ(Focused(), form.SkipPoiBox);
    ::DestroyWindow(other);
}

TEST_F(Win32FormTest, EachButtonRunsItsPassWithTheBoxesAndClosesTheWindow)
{
    struct TCase {
        const char* Name;
        HWND TForm1::*Button;
        const wchar_t* Fragment;
        bool SkipPoi, SkipPolyline, SkipPolygon;
        TPass Pass;
    };
    const TCase cases[] = {
        {"comment out, boxes as at start", &TForm1::CommentOutButton, L"Nas=", false, true, true, TPass::CommentOut},
        {"comment out, every kind", &TForm1::CommentOutButton, L"Nas=", false, false, false, TPass::CommentOut},
        {"comment out, polylines only", &TForm1::CommentOutButton, L"Nas=", true, false, true, TPass::CommentOut},
        {"uncomment, boxes as at start", &TForm1::UncommentButton, L"Nas=", false, true, true, TPass::Uncomment},
        {"uncomment, polygons only", &TForm1::UncommentButton, L"Nas=", true, true, false, TPass::Uncomment},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        TTestForm form(96);
        ShowOverMap(form, folder, c.Fragment);
        SetChecked(form.SkipPoiBox, c.SkipPoi);
        SetChecked(form.SkipPolylineBox, c.SkipPolyline);
        SetChecked(form.SkipPolygonBox, c.SkipPolygon);

        Press(form.*c.Button);

        EXPECT_EQ(form.Asked, 1);
        EXPECT_TRUE(form.Errors.empty());
        EXPECT_TRUE(form.Warnings.empty());
        EXPECT_FALSE(form.IsOpen());
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));
        EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"),
                  CoreOutput(c.Pass, folder, c.Fragment, c.SkipPoi, c.SkipPolyline, c.SkipPolygon));
        EXPECT_NE(ReadFile(folder / "map.mp_out.mp"), Map);
    }
}

// A pass that moved no line writes its output all the same, says so in a
// warning with the fragment as typed, the kinds scanned, the likeliest
// reason and the output's name, and leaves the window open as it was, for a
// corrected pass.
TEST_F(Win32FormTest, APassThatMovesNoLineWarnsAndTheWindowStaysAsItWas)
{
    struct TCase {
        const char* Name;
        bool CommentOut;
        const wchar_t* Fragment;
        bool SkipPoi, SkipPolyline, SkipPolygon;
        const wchar_t* Text;  // before the line that names the output
    };
    const TCase cases[] = {
        {"comment out, the fragment in small letters", true, L"nas=", false, true, true,
         L"No line was commented out.\n"
         L"Fragment: \"nas=\"; kinds scanned: POI.\n"
         L"Letter case matters: type the fragment as the map writes it."},
        {"comment out, the fragment only in a skipped kind", true, L"Type=0x1", false, true, true,
         L"No line was commented out.\n"
         L"Fragment: \"Type=0x1\"; kinds scanned: POI.\n"
         L"1 line with it stands in objects of kinds left alone: POLYLINE, POLYGON."},
        {"comment out, a blank typed at the end", true, L"Nas=1 ", false, false, false,
         L"No line was commented out.\n"
         L"Fragment: \"Nas=1 \"; kinds scanned: POI, POLYLINE, POLYGON.\n"
         L"Letter case and blanks matter: type the fragment as the map writes it (this one ends with a blank)."},
        {"comment out, empty fragment", true, L"", false, false, false,
         L"No line was commented out.\n"
         L"Fragment: \"\"; kinds scanned: POI, POLYLINE, POLYGON.\n"
         L"An empty fragment matches nothing."},
        {"uncomment, every kind skipped", false, L"Nas=", true, true, true,
         L"No line was put back.\n"
         L"Fragment: \"Nas=\"; kinds scanned: no kind.\n"
         L"All kinds are skipped: untick one under \"Не сканировать:\".\n"
         L"3 commented lines with it stand before objects of kinds left alone: POI, POLYLINE, POLYGON."},
        {"uncomment, empty fragment", false, L"", false, false, false,
         L"No line was put back.\n"
         L"Fragment: \"\"; kinds scanned: POI, POLYLINE, POLYGON.\n"
         L"An empty fragment matches nothing."},
        {"uncomment, the fragment only before a skipped kind", false, L"KOATUU=", false, true, true,
         L"No line was put back.\n"
         L"Fragment: \"KOATUU=\"; kinds scanned: POI.\n"
         L"1 commented line with it stands before objects of kinds left alone: POLYLINE, POLYGON."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        WriteFile(folder / "map.mp", Map);
        TTestForm form(96);
        form.Choice = WideFromUtf8(folder / "map.mp");
        ::SetWindowTextW(form.FragmentBox, c.Fragment);
        SetChecked(form.SkipPoiBox, c.SkipPoi);
        SetChecked(form.SkipPolylineBox, c.SkipPolyline);
        SetChecked(form.SkipPolygonBox, c.SkipPolygon);
        form.Show(SW_SHOWNORMAL);
        const HWND button = c.CommentOut ? form.CommentOutButton : form.UncommentButton;
        const TPass pass = c.CommentOut ? TPass::CommentOut : TPass::Uncomment;

        Press(button);

        EXPECT_TRUE(form.Errors.empty());
        ASSERT_EQ(form.Warnings.size(), 1u);
        EXPECT_EQ(form.Warnings[0], std::wstring(c.Text) + L"\nThe output file was still written:\n" +
                                        WideFromUtf8(folder / "map.mp_out.mp"));
        EXPECT_TRUE(form.IsOpen());
        EXPECT_EQ(TextOf(form.FragmentBox), c.Fragment);
        EXPECT_EQ(IsChecked(form.SkipPoiBox), c.SkipPoi);
        EXPECT_EQ(IsChecked(form.SkipPolylineBox), c.SkipPolyline);
        EXPECT_EQ(IsChecked(form.SkipPolygonBox), c.SkipPolygon);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"map.mp", "map.mp_out.mp"}));
        EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"),
                  CoreOutput(pass, folder, c.Fragment, c.SkipPoi, c.SkipPolyline, c.SkipPolygon));

        // Corrected, the next pass moves lines and closes the window.
        ::SetWindowTextW(form.FragmentBox, L"Nas=");
        SetChecked(form.SkipPoiBox, false);
        Press(button);
        EXPECT_EQ(form.Warnings.size(), 1u);
        EXPECT_TRUE(form.Errors.empty());
        EXPECT_FALSE(form.IsOpen());
        EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"),
                  CoreOutput(pass, folder, L"Nas=", false, c.SkipPolyline, c.SkipPolygon));
    }
}

// The typed fragment is matched in the code page each map declares, or in
// the system's (1251 in these runs) when it declares none; one that the
// code page cannot hold is shown, nothing is made and the window stays.
TEST_F(Win32FormTest, TheFragmentIsMatchedInEachMapsCodePage)
{
    for (const test::TCodePageCase& c : test::CodePageCases()) {
        if (c.Raw)  // the window always takes text
            continue;
        for (const bool commentOut : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (commentOut ? ", comment out" : ", uncomment"));
            TTempFolder folder;
            WriteFile(folder / "map.mp", commentOut ? CommentOutInput(c) : UncommentInput(c));
            TTestForm form(96);
            form.Choice = WideFromUtf8(folder / "map.mp");
            ::SetWindowTextW(form.FragmentBox, WideFromUtf8(c.Fragment).c_str());
            form.Show(SW_SHOWNORMAL);

            Press(commentOut ? form.CommentOutButton : form.UncommentButton);

            if (c.NotWritableIn) {
                ASSERT_EQ(form.Errors.size(), 1u);
                EXPECT_EQ(form.Errors[0], L"The fragment \"" + WideFromUtf8(c.Fragment) +
                                              L"\" cannot be written in code page " +
                                              std::to_wstring(c.NotWritableIn) + L".\n" +
                                              WideFromUtf8(folder / "map.mp"));
                EXPECT_TRUE(form.IsOpen());
                EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
                continue;
            }
            EXPECT_TRUE(form.Errors.empty());
            EXPECT_FALSE(form.IsOpen());
            EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"), commentOut ? CommentOutExpected(c) : UncommentExpected(c));
        }
    }
}

// A map that declares no code page gets the typed fragment in the system's
// ANSI code page: the tests run it in 1251 (ru_RU.UTF-8) and, once more, in
// 1252 (C.UTF-8; MPREMARK_EXPECTED_ACP says which the run is for).
TEST_F(Win32FormTest, AMapThatDeclaresNoCodePageGetsTheSystemsOne)
{
    wchar_t expectedPage[16] = {};
    if (::GetEnvironmentVariableW(L"MPREMARK_EXPECTED_ACP", expectedPage, 16)) {
        ASSERT_EQ(std::to_wstring(::GetACP()), expectedPage);
    }
    const std::string cafeUtf8 = "Caf\xc3\xa9", cafe1252 = "Caf\xe9";
    struct TCase {
        std::string Fragment;  // UTF-8
        std::string InMap;     // empty: not writable
    };
    std::vector<TCase> cases;
    if (::GetACP() == 1251)
        cases = {{test::CafeUtf8, test::Cafe1251}, {cafeUtf8, ""}};
    else if (::GetACP() == 1252)
        cases = {{cafeUtf8, cafe1252}, {test::CafeUtf8, ""}};
    else
        GTEST_SKIP() << "for the ANSI code pages 1251 and 1252, not " << ::GetACP();

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fragment);
        TTempFolder folder;
        const std::string other = c.InMap.empty() ? "x" : c.Fragment;  // the same text in UTF-8
        WriteFile(folder / "map.mp", "[POI]\r\nLabel=" + (c.InMap.empty() ? "x" : c.InMap) + "\r\nLabel=" + other +
                                         "\r\n[END]\r\n");
        TTestForm form(96);
        form.Choice = WideFromUtf8(folder / "map.mp");
        ::SetWindowTextW(form.FragmentBox, WideFromUtf8("Label=" + c.Fragment).c_str());
        form.Show(SW_SHOWNORMAL);

        Press(form.CommentOutButton);

        if (c.InMap.empty()) {
            ASSERT_EQ(form.Errors.size(), 1u);
            EXPECT_EQ(form.Errors[0], L"The fragment \"" + WideFromUtf8("Label=" + c.Fragment) +
                                          L"\" cannot be written in the system's ANSI code page " +
                                          std::to_wstring(::GetACP()) + L".\n" + WideFromUtf8(folder / "map.mp"));
            EXPECT_TRUE(form.IsOpen());
            EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
            continue;
        }
        EXPECT_TRUE(form.Errors.empty());
        EXPECT_EQ(ReadFile(folder / "map.mp_out.mp"),
                  "; Label=" + c.InMap + "\r\n[POI]\r\nLabel=" + c.Fragment + "\r\n[END]\r\n");
    }
}

// A map whose text reading would lose or join (a Ctrl-Z before its end, a
// CR alone inside a line) fails with its line: the box says so, nothing is
// made and the window stays.
TEST_F(Win32FormTest, AMapThatReadingWouldDamageIsShownAndNothingIsMade)
{
    struct TCase {
        const char* Map;
        const wchar_t* Message;
    };
    const TCase cases[] = {
        {"[POI]\r\nNas=1\r\n\x1a\r\n[END]\r\n",
         L"Byte 26 (Ctrl-Z) at line 3 would end the map before its end: delete that byte, or check that this is a "
         L"map."},
        {"[POI]\r\nLabel=a\rNas=1\r\n[END]\r\n", L"A CR alone at line 2 would join two lines: end the map's lines with CR LF."},
    };
    for (const TCase& c : cases) {
        for (const bool commentOut : {true, false}) {
            SCOPED_TRACE(c.Map);
            TTempFolder folder;
            WriteFile(folder / "map.mp", c.Map);
            TTestForm form(96);
            form.Choice = WideFromUtf8(folder / "map.mp");
            ::SetWindowTextW(form.FragmentBox, L"Nas=");
            form.Show(SW_SHOWNORMAL);
            Press(commentOut ? form.CommentOutButton : form.UncommentButton);
            ASSERT_EQ(form.Errors.size(), 1u);
            EXPECT_EQ(form.Errors[0], c.Message + (L"\n" + WideFromUtf8(folder / "map.mp")));
            EXPECT_TRUE(form.IsOpen());
            EXPECT_EQ(folder.Names(), std::set<std::string>{"map.mp"});
        }
    }
}

// The error box: the message, with the system's words for the numbered
// errors, and below it the file the error is about.
TEST_F(Win32FormTest, AnErrorIsShownWithItsFileAndTheWindowStaysAsItWasForTheNextPass)
{
    struct TCase {
        const char* Name;
        bool CommentOut;
        const char* File;     // the map chosen
        const char* Blocker;  // a folder made first; empty: none
        std::wstring Message;
        const char* About;  // the file the box names
    };
    const std::wstring invalid = L"Invalid filename (" + Words(ERROR_PATH_NOT_FOUND) + L").";
    const TCase cases[] = {
        {"comment out, missing file", true, "absent.mp", "", L"File not found.", "absent.mp"},
        {"comment out, missing folder", true, "absent\\map.mp", "", invalid, "absent\\map.mp"},
        {"comment out, a folder at the output's name", true, "map.mp", "map.mp_out.mp", L"File access denied.",
         "map.mp_out.mp"},
        {"uncomment, missing file", false, "absent.mp", "", L"File not found.", "absent.mp"},
        {"uncomment, missing folder", false, "absent\\map.mp", "", invalid, "absent\\map.mp"},
        {"uncomment, a folder at the output's name", false, "map.mp", "map.mp_out.mp", L"File access denied.",
         "map.mp_out.mp"},
    };
    ASSERT_FALSE(Words(ERROR_PATH_NOT_FOUND).empty()) << "the system has words for its error numbers";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        const bool blocked = *c.Blocker != '\0';
        if (blocked) {
            WriteFile(folder / c.File, Map);
            std::filesystem::create_directory(test::PathOf(folder / c.Blocker));
        }
        const std::set<std::string> before = folder.Names();
        TTestForm form(96);
        form.Choice = WideFromUtf8(folder / c.File);
        ::SetWindowTextW(form.FragmentBox, L"KOATUU=");
        Press(form.SkipPoiBox);
        form.Show(SW_SHOWNORMAL);
        const HWND button = c.CommentOut ? form.CommentOutButton : form.UncommentButton;

        Press(button);

        ASSERT_EQ(form.Errors.size(), 1u);
        EXPECT_EQ(form.Errors[0], c.Message + L"\n" + WideFromUtf8(folder / c.About));
        EXPECT_TRUE(form.Warnings.empty());
        EXPECT_TRUE(form.IsOpen());
        EXPECT_EQ(folder.Names(), before);
        EXPECT_EQ(TextOf(form.FragmentBox), L"KOATUU=");
        EXPECT_TRUE(IsChecked(form.SkipPoiBox));
        EXPECT_TRUE(IsChecked(form.SkipPolylineBox));
        EXPECT_TRUE(IsChecked(form.SkipPolygonBox));

        // With the file there and the way clear, the same click moves lines.
        if (blocked)
            std::filesystem::remove(test::PathOf(folder / c.Blocker));
        std::filesystem::create_directories(test::PathOf(folder / c.File).parent_path());
        WriteFile(folder / c.File, Map);
        ::SetWindowTextW(form.FragmentBox, L"Nas=");
        SetChecked(form.SkipPoiBox, false);
        Press(button);
        EXPECT_EQ(form.Errors.size(), 1u);
        EXPECT_TRUE(form.Warnings.empty());
        EXPECT_FALSE(form.IsOpen());
        EXPECT_EQ(ReadFile(folder / (std::string(c.File) + "_out.mp")).empty(), false);
    }
}

TEST_F(Win32FormTest, CancelInTheDialogDoesNothing)
{
    TTempFolder folder;
    TTestForm form(96);
    form.Show(SW_SHOWNORMAL);
    Press(form.CommentOutButton);
    Press(form.UncommentButton);
    EXPECT_EQ(form.Asked, 2);
    EXPECT_TRUE(form.Errors.empty());
    EXPECT_TRUE(form.IsOpen());
    EXPECT_TRUE(folder.Names().empty());
}

// text with CR LF for each LF.
std::string WithCrLf(const std::string& text)
{
    std::string lines;
    for (const char c : text)
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return lines;
}

// The program with one option and its standard output and error in files:
// it writes its text there, makes no window and exits 0.
TEST(Win32ProgramOptions, HelpAndVersionGoToTheStandardOutputGiven)
{
    struct TCase {
        const wchar_t* Option;
        std::string Out;
    };
    const TCase cases[] = {
        {L"--version", WithCrLf(ProgramVersionText())},
        {L"--help", WithCrLf(ProgramHelpText())},
        {L"-h", WithCrLf(ProgramHelpText())},
        {L"/?", WithCrLf(ProgramHelpText())},
    };
    EXPECT_EQ(ProgramVersionText(), "mpremark-gui " MPREMARK_VERSION "\n");
    const std::wstring program = WideFromUtf8(MPREMARK_GUI_PROGRAM);
    for (const TCase& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.Option));
        TTempFolder folder;
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        const auto created = [&](const char* name) {
            return ::CreateFileW(WideFromUtf8(folder / name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        PROCESS_INFORMATION process = {};
        {
            const THandle out(created("out"));
            const THandle err(created("err"));
            ASSERT_NE(out.Get(), INVALID_HANDLE_VALUE);
            ASSERT_NE(err.Get(), INVALID_HANDLE_VALUE);
            STARTUPINFOW startup = {};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = nullptr;
            startup.hStdOutput = out.Get();
            startup.hStdError = err.Get();
            std::wstring commandLine = L"\"" + program + L"\" " + c.Option;
            ASSERT_TRUE(::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                         folder.Path().wstring().c_str(), &startup, &process))
                << "error " << ::GetLastError();
        }
        const THandle thread(process.hThread);
        const THandle running(process.hProcess);
        // Bounded, so that a window opened instead does not hold the tests.
        if (::WaitForSingleObject(running.Get(), 60000) != WAIT_OBJECT_0) {
            ::TerminateProcess(running.Get(), 99);
            ::WaitForSingleObject(running.Get(), INFINITE);
            ADD_FAILURE() << "the program did not end: it opened its window";
            continue;
        }
        DWORD status = 0;
        ASSERT_TRUE(::GetExitCodeProcess(running.Get(), &status));
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(ReadFile(folder / "out"), c.Out);
        EXPECT_EQ(ReadFile(folder / "err"), "");
    }
}

TEST(Win32ApplicationTitle, TheProgramsNameWithTheSystemsLowerCase)
{
    EXPECT_EQ(TForm1::ApplicationTitle(L"C:\\Program Files\\mpremark\\MPREMARK-GUI.EXE"), L"Mpremark-gui");
    EXPECT_EQ(TForm1::ApplicationTitle(L"Z:\\maps.v2\\РЕМАРЩИК.exe"), L"Ремарщик");
    EXPECT_EQ(TForm1::ApplicationTitle(L"C:/tools/mpRemark.exe"), L"mpremark");
}

}  // namespace
}  // namespace mpremark
