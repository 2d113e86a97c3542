#pragma once

// What a person does to the window, done through the backend's own input path, so the tests
// written against the layer hold each backend to the same behaviour. Each backend's tests
// supply these (tests/qt/QtUser.cpp).

#include "Controls.h"
#include "Forms.h"

#include <functional>
#include <ostream>
#include <string>

namespace User {

enum class Key
{
    Tab,
    Backtab,
    Up,
    Down,
    Left,
    Right,
    Backspace,
    End,
    Return,
    KeypadEnter,
    Space,
    Escape,
    C
};

enum Modifiers
{
    NoModifier = 0,
    Shift = 1,
    Alt = 2,
    Control = 4
};

// Shows the form and waits until it is the active window, as after a person starts the
// program; false if it never becomes active.
bool ShowActive(TForm& form);

void Click(TRadioGroup& group, int item);
void Click(TEdit& edit);
// Types at the caret of the focused field, one key at a time.
void Type(TEdit& edit, const std::string& text);
// A key pressed with the focus where it is.
void Press(Key key, int modifiers = NoModifier);
void Paste(TEdit& edit, const std::string& text);
// Selects the whole text and cuts it.
void CutAll(TEdit& edit);

// Where the keyboard focus is: a control, and the item within a group.
struct Focus
{
    TControl* control = nullptr;
    int item = -1;

    friend bool operator==(const Focus&, const Focus&) = default;
    friend void PrintTo(const Focus& focus, std::ostream* out)
    {
        *out << (focus.control ? focus.control->Name() : std::string("nothing"));
        if (focus.item >= 0)
            *out << " item " << focus.item;
    }
};
Focus Focused(const TForm& form);
// The part of the field's text that is selected.
std::string SelectedText(const TEdit& edit);

// Lets the backend handle what is waiting until the condition holds, for at most five seconds.
bool Eventually(const std::function<bool()>& condition);
// Lets the backend handle what comes for the given time.
void Wait(int milliseconds);

} // namespace User
