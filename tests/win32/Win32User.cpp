// A person's input on Win32: keys through SendInput, as the keyboard sends them, and clicks as
// the controls take them, handled by the program's own message loop and dialog manager.

#include "User.h"

#include "Application.h"
#include "win32/Text.h"
#include "win32/Win32Controls.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace User {

namespace {

HWND WindowOf(const TControl& control)
{
    return static_cast<HWND>(control.Handle());
}

// Lets the program handle what is waiting, input included, until nothing comes for a moment.
void Settle()
{
    for (int quiet = 0; quiet < 3;) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            Application->ProcessMessages();
            quiet = 0;
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            ++quiet;
        }
    }
}

// A key as the keyboard sends it: its virtual key and scan code, and whether it is one of the
// extended keys (the arrows and the keys above them, keypad Enter).
INPUT KeyInput(WORD key, bool up, bool extended = false)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

bool Extended(WORD key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_HOME ||
           key == VK_END;
}

void Send(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

// A key with modifiers held down around it.
void Chord(WORD key, int modifiers, bool extended = false)
{
    std::vector<INPUT> inputs;
    const std::pair<int, WORD> held[] = {{Shift, VK_SHIFT}, {Alt, VK_MENU}, {Control, VK_CONTROL}};
    for (const auto& [flag, code] : held)
        if (modifiers & flag)
            inputs.push_back(KeyInput(code, false));
    inputs.push_back(KeyInput(key, false, extended || Extended(key)));
    inputs.push_back(KeyInput(key, true, extended || Extended(key)));
    for (const auto& [flag, code] : held)
        if (modifiers & flag)
            inputs.push_back(KeyInput(code, true));
    Send(inputs);
}

WORD VirtualKey(Key key)
{
    // In the order User::Key lists them; Backtab is Tab with Shift.
    constexpr WORD keys[] = {VK_TAB, VK_TAB,    VK_UP,     VK_DOWN,  VK_LEFT,   VK_RIGHT, VK_BACK,
                             VK_END, VK_RETURN, VK_RETURN, VK_SPACE, VK_ESCAPE, 'C'};
    return keys[static_cast<int>(key)];
}

} // namespace

bool ShowActive(TForm& form)
{
    // A person starts with no key held. Wine may still count one down that a program before
    // took its key press for and closed on (Alt+C), and would hand the window its release, which
    // opens the system menu: let go of such keys while no window of ours is up.
    std::vector<INPUT> held;
    for (WORD key = VK_BACK; key < 0xFF; ++key)
        if (GetAsyncKeyState(key) & 0x8000)
            held.push_back(KeyInput(key, true));
    if (!held.empty())
        Send(held);
    form.Show();
    auto* window = static_cast<HWND>(form.Handle());
    SetForegroundWindow(window);
    return Eventually([window] {
        return GetForegroundWindow() == window && GetFocus() && IsChild(window, GetFocus());
    });
}

void Click(TRadioGroup& group, int item)
{
    SendMessageW(dynamic_cast<Win32RadioGroup&>(*group.Peer()).Button(item), BM_CLICK, 0, 0);
    Settle();
}

void Click(TEdit& edit)
{
    // Where a click puts the caret, near the field's left edge; it selects nothing.
    const LPARAM spot = MAKELPARAM(3, 3);
    SendMessageW(WindowOf(edit), WM_LBUTTONDOWN, MK_LBUTTON, spot);
    SendMessageW(WindowOf(edit), WM_LBUTTONUP, 0, spot);
    Settle();
}

void Type(TEdit&, const std::string& text)
{
    std::vector<INPUT> inputs;
    for (const char c : text) {
        for (const bool up : {false, true}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

void Press(Key key, int modifiers)
{
    if (key == Key::Backtab)
        modifiers |= Shift;
    Chord(VirtualKey(key), modifiers, key == Key::KeypadEnter);
}

void Paste(TEdit& edit, const std::string& text)
{
    const std::wstring wide = Wide(text);
    if (OpenClipboard(WindowOf(edit))) {
        EmptyClipboard();
        const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
            GlobalUnlock(memory);
            SetClipboardData(CF_UNICODETEXT, memory);
        }
        CloseClipboard();
    }
    Chord('V', Control);
}

void CutAll(TEdit&)
{
    // Selected from the end back to the start: not every system's edit control knows Ctrl+A.
    Chord(VK_END, NoModifier);
    Chord(VK_HOME, Shift);
    Chord('X', Control);
}

Focus Focused(const TForm& form)
{
    const HWND focused = GetFocus();
    for (TControl* control : form.Controls()) {
        if (WindowOf(*control) == focused)
            return {control, -1};
        if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
            const auto& peer = dynamic_cast<Win32RadioGroup&>(*group->Peer());
            for (int i = 0; i < peer.ButtonCount(); ++i)
                if (peer.Button(i) == focused)
                    return {control, i};
        }
    }
    return {};
}

std::string SelectedText(const TEdit& edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(WindowOf(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return Narrow(Wide(edit.Text()).substr(start, end - start));
}

bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Settle();
    }
    return true;
}

void Wait(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
        Settle();
}

} // namespace User
