// The window as Windows shows it: its outer rectangle at the screen's DPI, its controls at their
// places, and scroll bars only while it is smaller than its controls.

#include "Application.h"
#include "Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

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
        RECT place;
        GetWindowRect(static_cast<HWND>(control->Handle()), &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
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
    RECT place;
    GetWindowRect(static_cast<HWND>(form->Label5->Handle()), &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_LT(place.top, Scaled(form->Label5->Top()));
    // Back at its designed size, the bars go and the controls come back to their places.
    SetWindowPos(window, nullptr, 0, 0, Scaled(218), Scaled(367), SWP_NOMOVE | SWP_NOZORDER);
    Application->ProcessMessages();
    EXPECT_FALSE(Scrolls(WS_VSCROLL));
    EXPECT_FALSE(Scrolls(WS_HSCROLL));
    GetWindowRect(static_cast<HWND>(form->Label5->Handle()), &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.top, Scaled(form->Label5->Top()));
}

} // namespace
