// The window as Windows shows it: its outer rectangle at the screen's DPI, its controls at their
// places, and scroll bars only while it is smaller than its controls.

#include "Application.h"
#include "ChildWindows.h"
#include "Unit1.h"
#include "win32/Win32Controls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A window's rectangle within its parent's client area.
RECT InClient(HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The DPI change Windows sends when the window moves to a monitor of another DPI (Wine sends
// none): the new DPI and the outer rectangle it suggests, here the old one scaled.
void ChangeDpi(HWND window, int from, int to)
{
    RECT outer;
    GetWindowRect(window, &outer);
    RECT suggested = {outer.left, outer.top,
                      outer.left + MulDiv(outer.right - outer.left, to, from),
                      outer.top + MulDiv(outer.bottom - outer.top, to, from)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

class Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->Show();
        Application->ProcessMessages();
    }

    int Scaled(int length) const
    {
        return MulDiv(length, static_cast<int>(GetDpiForWindow(window)), 96);
    }
    bool Scrolls(LONG bar) const { return (GetWindowLongW(window, GWL_STYLE) & bar) != 0; }

    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
    HWND window = static_cast<HWND>(form->Handle());
};

TEST_F(Window, OpensAtItsDesignedRectangleFrameIncluded)
{
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, Scaled(200));
    EXPECT_EQ(outer.top, Scaled(108));
    EXPECT_EQ(outer.right - outer.left, Scaled(218));
    EXPECT_EQ(outer.bottom - outer.top, Scaled(367));
    // Every control at its designed place in the client area.
    for (const TControl* control : form->Controls()) {
        const RECT place = InClient(static_cast<HWND>(control->Handle()));
        EXPECT_EQ(place.left, Scaled(control->Left())) << control->Name();
        EXPECT_EQ(place.top, Scaled(control->Top())) << control->Name();
    }
    EXPECT_FALSE(Scrolls(WS_VSCROLL));
    EXPECT_FALSE(Scrolls(WS_HSCROLL));
}

TEST_F(Window, ScrollsOnlyWhileSmallerThanItsControls)
{
    SetWindowPos(window, nullptr, 0, 0, Scaled(150), Scaled(200), SWP_NOMOVE | SWP_NOZORDER);
    Application->ProcessMessages();
    EXPECT_TRUE(Scrolls(WS_VSCROLL));
    EXPECT_TRUE(Scrolls(WS_HSCROLL));
    // Scrolled down, the controls move up with the view.
    SendMessageW(window, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_LT(InClient(static_cast<HWND>(form->Label5->Handle())).top, Scaled(form->Label5->Top()));
    // Back at its designed size, the bars go and the controls come back to their places.
    SetWindowPos(window, nullptr, 0, 0, Scaled(218), Scaled(367), SWP_NOMOVE | SWP_NOZORDER);
    Application->ProcessMessages();
    EXPECT_FALSE(Scrolls(WS_VSCROLL));
    EXPECT_FALSE(Scrolls(WS_HSCROLL));
    EXPECT_EQ(InClient(static_cast<HWND>(form->Label5->Handle())).top, Scaled(form->Label5->Top()));
}

// Watches every control's window: on each message it gets, the font it draws with (WM_GETFONT)
// must be a live font, never one already deleted.
class FontWatch
{
public:
    explicit FontWatch(HWND form)
    {
        watch_ = this;
        for (HWND control : ChildWindows(form))
            original_[control] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    ~FontWatch()
    {
        for (const auto& [control, procedure] : original_)
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
        watch_ = nullptr;
    }
    FontWatch(const FontWatch&) = delete;
    FontWatch& operator=(const FontWatch&) = delete;

    // Each message that met a deleted font, with the window's text.
    std::set<std::string> deleted;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const WNDPROC original = watch_->original_.at(window);
        const auto font =
            reinterpret_cast<HFONT>(CallWindowProcW(original, window, WM_GETFONT, 0, 0));
        if (font && GetObjectType(font) != OBJ_FONT) {
            char text[64] = "";
            GetWindowTextA(window, text, sizeof text);
            watch_->deleted.insert(std::string(text) + " got message " + std::to_string(message) +
                                   " with a deleted font");
        }
        return CallWindowProcW(original, window, message, wParam, lParam);
    }

    static inline FontWatch* watch_ = nullptr;
    std::map<HWND, WNDPROC> original_;
};

TEST_F(Window, NoControlMeetsADeletedFontWhileTheDpiChanges)
{
    FontWatch watch(window);
    ChangeDpi(window, 96, 192);
    Application->ProcessMessages();
    ChangeDpi(window, 192, 96);
    Application->ProcessMessages();
    EXPECT_EQ(watch.deleted, std::set<std::string>{});
}

// A double click as the system sends it to a button: press, release, the second press as a
// double click, release. The buttons report focus changes (BS_NOTIFY), which turns the second
// press into a notification of its own; the first click does all there is to do.
void DoubleClick(HWND button)
{
    const LPARAM spot = MAKELPARAM(4, 4);
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        SendMessageW(button, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, spot);
    Application->ProcessMessages();
}

TEST_F(Window, ADoubleClickChoosesAnItemOnceAndCloses)
{
    int clicks = 0;
    form->Smpl->OnClick = [&clicks](TObject*) { ++clicks; };
    const auto& rates = dynamic_cast<const Win32RadioGroup&>(*form->Smpl->Peer());
    DoubleClick(rates.Button(2));
    EXPECT_EQ(form->Smpl->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    DoubleClick(static_cast<HWND>(form->BitBtn1->Handle()));
    EXPECT_FALSE(form->Visible());
}

// The window made smaller than its controls, so it scrolls both ways.
class SmallWindow : public Window
{
protected:
    void SetUp() override
    {
        Window::SetUp();
        SetWindowPos(window, nullptr, 0, 0, Scaled(150), Scaled(200), SWP_NOMOVE | SWP_NOZORDER);
        Application->ProcessMessages();
    }

    POINT Scrolled() const
    {
        return {GetScrollPos(window, SB_HORZ), GetScrollPos(window, SB_VERT)};
    }
    // How far the bar's arrow scrolls.
    int Line(int bar)
    {
        const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        const int before = GetScrollPos(window, bar);
        SendMessageW(window, message, SB_LINEDOWN, 0);
        const int line = GetScrollPos(window, bar) - before;
        SendMessageW(window, message, SB_LINEUP, 0);
        return line;
    }
    int Farthest(int bar) const
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(window, bar, &info);
        return info.nMax + 1 - static_cast<int>(info.nPage);
    }
};

TEST_F(SmallWindow, KeepsItsScrollPositionScaledThroughADpiChange)
{
    for (int lines = 0; lines < 3; ++lines)
        SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(window, WM_HSCROLL, SB_LINEDOWN, 0);
    const POINT scrolled = Scrolled();
    ASSERT_GT(scrolled.x, 0);
    ASSERT_GT(scrolled.y, 0);

    ChangeDpi(window, 96, 192);
    Application->ProcessMessages();
    // The same part of the window in view, each control at its place at 192 DPI.
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 2 * scrolled.x);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 2 * scrolled.y);
    for (const TControl* control : form->Controls()) {
        const RECT place = InClient(static_cast<HWND>(control->Handle()));
        EXPECT_EQ(place.left, 2 * control->Left() - 2 * scrolled.x) << control->Name();
        EXPECT_EQ(place.top, 2 * control->Top() - 2 * scrolled.y) << control->Name();
    }
}

// A wheel turned towards the user by a notch, or by part of one (WHEEL_DELTA is a notch), over
// the control with the focus, as the system posts it there: the message loop passes it on to
// the control's window.
void Wheel(const TControl& control, int delta, UINT message = WM_MOUSEWHEEL)
{
    PostMessageW(static_cast<HWND>(control.Handle()), message,
                 MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
    Application->ProcessMessages();
}

TEST_F(SmallWindow, TheWheelScrollsByTheSystemsLinesAndStopsAtTheEnds)
{
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    ASSERT_GT(lines, 0u);
    ASSERT_LT(lines, 10u) << "a page a notch: set fewer lines to test this";
    const int line = Line(SB_VERT);
    ASSERT_GT(line, 0);
    const TControl& field = *form->Min;

    Wheel(field, -WHEEL_DELTA);
    EXPECT_EQ(Scrolled().y, static_cast<int>(lines) * line);
    // Two half notches, as a smooth wheel sends them, make one.
    Wheel(field, -WHEEL_DELTA / 2);
    Wheel(field, -WHEEL_DELTA / 2);
    EXPECT_EQ(Scrolled().y, std::min(2 * static_cast<int>(lines) * line, Farthest(SB_VERT)));
    for (int notch = 0; notch < 20; ++notch)
        Wheel(field, -WHEEL_DELTA);
    EXPECT_EQ(Scrolled().y, Farthest(SB_VERT));
    for (int notch = 0; notch < 40; ++notch)
        Wheel(field, WHEEL_DELTA);
    EXPECT_EQ(Scrolled().y, 0);

    // The tilting wheel scrolls sideways, to the right for a positive turn.
    UINT characters = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &characters, 0));
    Wheel(field, WHEEL_DELTA, WM_MOUSEHWHEEL);
    EXPECT_EQ(Scrolled().x,
              std::min(static_cast<int>(characters) * Line(SB_HORZ), Farthest(SB_HORZ)));
    EXPECT_EQ(Scrolled().y, 0);
}

// Tab, as the dialog manager takes it in the message loop, from the control with the focus.
void Tab()
{
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC0000001);
    Application->ProcessMessages();
}

TEST_F(SmallWindow, ScrollsEachControlTabReachesWholeIntoView)
{
    SetForegroundWindow(window);
    form->MS->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(form->MS->Focused());
    RECT client;
    GetClientRect(window, &client);
    // Round to the start, which has gone out of view on the way.
    const std::vector<TControl*> order = {form->U,   form->Smpl,    form->Min, form->Sek,
                                          form->Lgd, form->BitBtn1, form->MS};
    for (TControl* control : order) {
        Tab();
        ASSERT_TRUE(control->Focused()) << control->Name();
        const RECT place = InClient(GetFocus());
        EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= client.right &&
                    place.bottom <= client.bottom)
            << control->Name() << " at " << place.left << "," << place.top << "-" << place.right
            << "," << place.bottom << " in " << client.right << "x" << client.bottom;
    }
}

// While it lives, the form's window class is one whose windows refuse to be made, as when the
// system has no room for another window. Ours is registered anew by the next form.
class WindowsRefused
{
public:
    WindowsRefused()
    {
        UnregisterClassW(L"PombrixForm", instance_);
        WNDCLASSEXW type = {};
        type.cbSize = sizeof type;
        type.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return message == WM_NCCREATE ? FALSE : DefWindowProcW(window, message, wParam, lParam);
        };
        type.hInstance = instance_;
        type.lpszClassName = L"PombrixForm";
        registered_ = RegisterClassExW(&type) != 0;
    }
    ~WindowsRefused() { UnregisterClassW(L"PombrixForm", instance_); }
    WindowsRefused(const WindowsRefused&) = delete;
    WindowsRefused& operator=(const WindowsRefused&) = delete;

    bool Registered() const { return registered_; }

private:
    HINSTANCE instance_ = GetModuleHandleW(nullptr);
    bool registered_ = false;
};

TEST(Creation, AWindowThatCannotBeMadeIsAnExceptionAndTheNextOneIsMade)
{
    {
        const WindowsRefused refused;
        ASSERT_TRUE(refused.Registered());
        try {
            TForm1 form(nullptr);
            ADD_FAILURE() << "a form without a window was made";
        } catch (const Exception& error) {
            EXPECT_NE(error.Message().find("window"), std::string::npos) << error.Message();
        }
    }
    const auto form = std::make_unique<TForm1>(nullptr);
    const auto window = static_cast<HWND>(form->Handle());
    ASSERT_TRUE(IsWindow(window));
    form->Show();
    Application->ProcessMessages();
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, MulDiv(218, static_cast<int>(GetDpiForWindow(window)), 96));
    // Its controls work: the window procedure is the form's.
    form->MS->SetFocus();
    EXPECT_TRUE(form->MS->Focused());
    SendMessageW(static_cast<HWND>(form->BitBtn1->Handle()), BM_CLICK, 0, 0);
    EXPECT_FALSE(form->Visible());
}

} // namespace
