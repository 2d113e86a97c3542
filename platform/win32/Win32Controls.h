#pragma once

// The controls' peers on Win32: the system's own STATIC, EDIT and BUTTON windows, children of
// the form. Each reports its notifications to its control object and leaves the rules to it.

#include "Buttons.h"
#include "Controls.h"
#include "Peers.h"
#include "win32/Fonts.h"
#include "win32/Win32Form.h"

#include <windows.h>

#include <vector>

// What every control's windows do alike. The control holds the bounds and the font; the peer
// reads them from it whenever it lays the windows out.
template <class Peer> class Win32Control : public Peer, public Win32Child
{
public:
    Win32Control(const TControl& control, Win32Form& form) : control_(control), form_(form)
    {
        form_.Add(*this);
    }
    ~Win32Control() override
    {
        form_.Remove(*this);
        DestroyWindow(window_);
    }

    void SetBounds(const TRect&) override { Layout(); }
    void SetFont(const TFont&) override
    {
        RemakeFont();
        Layout();
    }
    void SetAccessibleDescription(const AnsiString& description) override;
    void SetFocus() override { ::SetFocus(Windows().front()); }
    bool Focused() const override;
    void* Handle() const override { return window_; }
    std::vector<HWND> Windows() const override { return {window_}; }
    const TControlPeer& Peer() const override { return *this; }
    void Layout() override;
    void RemakeFont() override;

protected:
    // Makes the control's main window, or another of its windows, as a child of the form.
    HWND Make(const wchar_t* className, DWORD style, DWORD exStyle = 0, const wchar_t* text = L"");
    HFONT CurrentFont() const { return ownFont_.get() ? ownFont_.get() : form_.Font(); }
    // Gives the window its place and font.
    void Place(HWND window, const RECT& place) const;
    // How wide the control's font is drawn, in per cent of its normal width.
    virtual int Stretch() const { return 100; }

    const TControl& control_;
    Win32Form& form_;
    HWND window_ = nullptr;
    FontHandle ownFont_;
};

class Win32Label : public Win32Control<TLabelPeer>
{
public:
    Win32Label(const TLabel& label, Win32Form& form);

    void SetCaption(const AnsiString& caption) override;
    void SetFocusControl(TControlPeer* control) override { names_ = control; }
    TSize TextSize() const override;
    void SetStretch(int) override { RemakeFont(); }
    const TControlPeer* Names() const override { return names_; }

protected:
    int Stretch() const override { return label_.Stretch(); }

private:
    const TLabel& label_;
    TControlPeer* names_ = nullptr;
};

class Win32Edit : public Win32Control<TEditPeer>
{
public:
    Win32Edit(TEdit& edit, Win32Form& form);

    void SetText(const AnsiString& text) override;
    AnsiString Text() const override;
    void SetReadOnly(bool readOnly) override;
    void Command(HWND from, WORD code) override;

private:
    TEdit& edit_;
};

// A group box with the group's radio buttons beside it, not inside it, so the dialog manager
// moves among them with the arrow keys, round from one end to the other, as the group's own rule
// says. The group decides which button is the tab stop.
class Win32RadioGroup : public Win32Control<TRadioGroupPeer>
{
public:
    Win32RadioGroup(TRadioGroup& group, Win32Form& form);
    ~Win32RadioGroup() override;

    void SetCaption(const AnsiString& caption) override;
    void SetItems(const std::vector<AnsiString>& items) override;
    void SetItemIndex(int index) override;
    void SetTabStop(int index) override;
    void FocusItem(int index) override { ::SetFocus(Button(index)); }
    std::vector<HWND> Windows() const override;
    void Layout() override;
    void Command(HWND from, WORD code) override;

    HWND Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }

private:
    TRadioGroup& group_;
    std::vector<HWND> buttons_;
};

// A push button that is never the default: Enter and Space press it only while it has the
// focus. The close glyph is drawn beside the caption in the button's text colour, as large as
// the system's small icons.
class Win32Button : public Win32Control<TButtonPeer>
{
public:
    Win32Button(TBitBtn& button, Win32Form& form);
    ~Win32Button() override;

    void SetCaption(const AnsiString& caption) override;
    void SetCloseGlyph(bool shown) override;
    void Click() override { SendMessageW(window_, BM_CLICK, 0, 0); }
    void Layout() override;
    void Command(HWND from, WORD code) override;
    void ColoursChanged() override { UpdateGlyph(); }

private:
    // Makes the glyph anew where it is to show in another colour or size.
    void UpdateGlyph();

    TBitBtn& button_;
    bool closeGlyph_ = false;
    HICON glyph_ = nullptr;
    COLORREF glyphColour_ = 0;
    int glyphSize_ = 0;
};
