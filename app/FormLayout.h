#pragma once
// app/: the window program mpremark-gui, apart from any toolkit. One small
// fixed window, Form1, asks for a fragment and the kinds of object to leave
// alone, runs one pass of the line transforms on a file the user picks, and
// closes when the pass is done; a file error is shown in a message box and
// the window stays open.
//
// What every build of the window shares lives here: the window's layout as
// data (this file), the settings read from its controls and the pass run
// from a button (FormPass.h), and the title of its message boxes
// (ApplicationTitle.h). Each toolkit's window is a thin view built from
// them: app/qt/ (Qt 6 Widgets, on Linux) and app/win32/ (the Win32 API).

#include <string>
#include <vector>

namespace mpremark {

// The kinds of control the window is made of.
enum class TControlKind { Form, ComboBox, Button, GroupBox, CheckBox };

// One control of the window. Places are in pixels at 96 dots per inch and
// relative to the parent (the form's are its client size, and it is centred
// on the screen); a toolkit scales them to the screen's density.
struct TControlLayout {
    const char* Name;    // the control's name, "Button1"...
    TControlKind Kind;
    const char* Parent;  // the parent's name; "" for the form
    int Left, Top, Width, Height;
    const char* Text;  // the caption (UTF-8); a combo box starts empty
    int TabOrder;      // among the parent's controls, from 0; -1: none
    bool Checked;      // a check box's state at start
};

// The controls, the form first and each parent before its children.
const std::vector<TControlLayout>& FormLayout();

// The control of that name; throws std::out_of_range for another name.
const TControlLayout& FormControl(const std::string& name);

// The names of the controls the keyboard moves through, in the order Tab
// takes: the parent's controls by their tab order, each with its children
// (by theirs) in its place. The form and the group box take no focus.
std::vector<std::string> FormTabSequence();

// The control that has the keyboard when the window opens: the fragment's
// combo box, so that typing goes into it at once.
extern const char* const FormFirstFocus;

// The combo box's list of suggested fragments.
const std::vector<std::string>& FragmentSuggestions();

// The window's font: "MS Sans Serif" at 8 points (11 pixels at 96 dpi).
extern const char* const FormFontFamily;
constexpr int FormFontPoints = 8;

// A length of the layout on a screen of dotsPerInch, rounded to the nearest
// pixel.
int ScaledToScreen(int length, int dotsPerInch);

}  // namespace mpremark
