#include "FormLayout.h"

#include "ObjectKinds.h"

#include <algorithm>
#include <stdexcept>

namespace mpremark {

const char* const FormFontFamily = "MS Sans Serif";
const char* const FormFirstFocus = "ComboBox1";

namespace {

// The layout with each kind's box captioned and ticked as ObjectKinds says;
// a kind without its box in the layout is a fault of the program.
std::vector<TControlLayout> WithKindBoxes(std::vector<TControlLayout> layout)
{
    for (const TObjectKind& kind : ObjectKinds) {
        const auto box = std::find_if(layout.begin(), layout.end(),
                                      [&kind](const TControlLayout& control) { return kind.BoxName == control.Name; });
        if (box == layout.end())
            throw std::logic_error("no box for the kind " + std::string(kind.Name) + " in the window's layout");
        box->Text = kind.Caption.data();
        box->Checked = kind.SkippedAtStart;
    }
    return layout;
}

}  // namespace

const std::vector<TControlLayout>& FormLayout()
{
    // clang-format off
    static const std::vector<TControlLayout> layout = WithKindBoxes({
        // name        kind                    parent       left top  width height  text                                          tab  checked
        {"Form1",     TControlKind::Form,     "",          0,   0,   290,  137, "Ремарщик :)",                                     -1, false},
        {"ComboBox1", TControlKind::ComboBox, "Form1",     8,   8,   276,  21,  "",                                                4,  false},
        {"Button1",   TControlKind::Button,   "Form1",     6,   32,  279,  25,  "Закоментарить строчки с этим фрагментом",         0,  false},
        {"Button2",   TControlKind::Button,   "Form1",     6,   58,  279,  25,  "Раскоментарить строчки с этим фрагментом",        1,  false},
        {"GroupBox1", TControlKind::GroupBox, "Form1",     8,   88,  273,  41,  "Не сканировать:",                                 2,  false},
        // Each kind's box, its caption and its state at start from
        // ObjectKinds.
        {"CheckBox1", TControlKind::CheckBox, "GroupBox1", 16,  16,  97,   17,  "",                                                0,  false},
        {"CheckBox2", TControlKind::CheckBox, "GroupBox1", 80,  16,  97,   17,  "",                                                1,  false},
        // A child of the form, not of the group box, placed inside the group
        // box's area so that all three boxes look grouped.
        {"CheckBox3", TControlKind::CheckBox, "Form1",     184, 104, 97,   17,  "",                                                3,  false},
    });
    // clang-format on
    return layout;
}

const TControlLayout& FormControl(const std::string& name)
{
    for (const TControlLayout& control : FormLayout())
        if (name == control.Name)
            return control;
    throw std::out_of_range("no control " + name + " in the window's layout");
}

namespace {

void AppendTabSequence(const std::string& parent, std::vector<std::string>& sequence)
{
    std::vector<const TControlLayout*> children;
    for (const TControlLayout& control : FormLayout())
        if (parent == control.Parent && control.TabOrder >= 0)
            children.push_back(&control);
    std::stable_sort(children.begin(), children.end(),
                     [](const TControlLayout* a, const TControlLayout* b) { return a->TabOrder < b->TabOrder; });
    for (const TControlLayout* child : children) {
        if (child->Kind == TControlKind::GroupBox)
            AppendTabSequence(child->Name, sequence);
        else
            sequence.push_back(child->Name);
    }
}

}  // namespace

std::vector<std::string> FormTabSequence()
{
    std::vector<std::string> sequence;
    AppendTabSequence(FormLayout().front().Name, sequence);
    return sequence;
}

const std::vector<std::string>& FragmentSuggestions()
{
    static const std::vector<std::string> suggestions = {"Nas=", "ukrainian=", "KOATUU=", "russian="};
    return suggestions;
}

int ScaledToScreen(int length, int dotsPerInch)
{
    const long long scaled = static_cast<long long>(length) * dotsPerInch;
    // Halves away from zero, as the system's MulDiv does.
    return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

}  // namespace mpremark
