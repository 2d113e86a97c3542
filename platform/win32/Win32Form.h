#pragma once

// The form's peer on Win32: a top-level window whose children are the controls' native windows.
// The dialog manager (IsDialogMessage in the message loop) gives it the keyboard of a dialog;
// the window procedure turns the controls' notifications into the core's raw ones.

#include "Forms.h"
#include "Peers.h"
#include "win32/Fonts.h"

#include <windows.h>

#include <vector>

class Win32Form;

// What the form needs of every control's peer, whatever its kind.
class Win32Child
{
public:
    virtual ~Win32Child() = default;

    // The control's windows in the order Tab visits them: a group's box, then its buttons.
    virtual std::vector<HWND> Windows() const = 0;
    // Places the windows and gives them their font, at the form's DPI and scroll position.
    virtual void Layout() = 0;
    // Makes the control's own font anew, where it has one or is narrowed, at the form's DPI and
    // from the form's font: each change of those remakes it once, never each move.
    virtual void RemakeFont() = 0;
    // A notification from one of the control's windows (WM_COMMAND).
    virtual void Command(HWND /*from*/, WORD /*code*/) {}
    // The system's colours changed: what the control draws in them itself follows.
    virtual void ColoursChanged() {}
    // The control a label names, for screen readers, who read it from the window before.
    virtual const TControlPeer* Names() const { return nullptr; }
    virtual const TControlPeer& Peer() const = 0;
};

class Win32Form : public TFormPeer
{
public:
    // Raises Exception when the system makes no window.
    explicit Win32Form(TForm& form);
    ~Win32Form() override;

    void SetCaption(const AnsiString& caption) override;
    void SetBounds(const TRect& outer) override;
    void SetFont(const TFont& font) override;
    void BeginReading() override {}
    void EndReading() override;
    void SetTabOrder(const std::vector<TControlPeer*>& order) override;
    void Show() override;
    void Hide() override { ShowWindow(window_, SW_HIDE); }
    void Close() override;
    bool Visible() const override;
    void* Handle() const override { return window_; }

    HWND Window() const { return window_; }
    int Dpi() const { return dpi_; }
    // While the definition is read, the windows are made but not placed: the form lays them out
    // once the reading ends, rather than once for every property the definition gives them.
    bool Reading() const { return form_.Loading(); }
    HFONT Font() const { return font_.get(); }
    // The font the definition gives the form, which its controls take where they have none.
    const TFont& DefinedFont() const { return form_.Font(); }
    // A rectangle of the form's own pixels as the client area's device pixels, scrolled.
    RECT Place(const TRect& bounds) const;

    void Add(Win32Child& child);
    void Remove(Win32Child& child);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Sizes the window to the designed outer rectangle at its DPI, grown where the frame would
    // leave the controls less room than they were laid out in.
    void Fit();
    void Rescale(int dpi);
    // Makes the form's font anew, at the DPI, and hands it to the controls.
    void RemakeFont();
    void LayoutChildren();
    // The system's colours, theme or metrics changed.
    void ColoursChanged();
    void UpdateScrollBars();
    // What a scroll bar's arrow scrolls by, in device pixels.
    int LineStep() const;
    // A request from a scroll bar (WM_HSCROLL, WM_VSCROLL).
    void Scroll(int bar, WORD request);
    // Scrolls the bar to the position, kept within its range.
    void ScrollTo(int bar, int position);
    // A turn of the wheel, or a tilt, by the delta.
    void Wheel(int bar, int delta);
    // Scrolls the control whole into view, or its top left corner where it is larger.
    void Reveal(HWND control);

    TForm& form_;
    HWND window_ = nullptr;
    // Set once the peer is made; its window's messages reach Handle from then on.
    bool made_ = false;
    int dpi_ = 96;
    FontHandle font_;
    std::vector<Win32Child*> children_;
    // Where the controls stand scrolled to, in device pixels.
    POINT scrolled_ = {0, 0};
    // What the wheel turned by that has not made a line yet, in its own units.
    POINT wheeled_ = {0, 0};
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus_ = nullptr;
    // True while that control takes the focus back.
    bool restoringFocus_ = false;
};
