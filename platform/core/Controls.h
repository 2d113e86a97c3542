#pragma once

// The controls the window is made of. Each holds its state and the rules the window code relies
// on; its peer, made when the control is put on a form, shows it through the backend.

#include "Classes.h"
#include "Peers.h"
#include "Types.h"

#include <memory>
#include <optional>
#include <vector>

class TForm;

class TControl : public TComponent
{
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    const char* ClassName() const override { return "TControl"; }

    // Puts the control on a form, which shows it from then on.
    void SetParent(TForm* form);
    TForm* Parent() const { return parent_; }

    const TRect& BoundsRect() const { return bounds_; }
    void SetBounds(const TRect& bounds);
    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width; }
    int Height() const { return bounds_.Height; }

    // A font of the control's own; without one it takes its form's.
    const std::optional<TFont>& Font() const { return font_; }
    void SetFont(const TFont& font);

    const AnsiString& AccessibleDescription() const { return description_; }
    void SetAccessibleDescription(const AnsiString& description);

    void SetFocus();
    bool Focused() const;
    // The native window or widget; null before the control is on a form.
    void* Handle() const;
    TControlPeer* Peer() const { return peer_.get(); }

protected:
    template <class Peer> Peer* PeerAs() const { return static_cast<Peer*>(peer_.get()); }
    // Makes the peer and gives it the control's state.
    virtual std::unique_ptr<TControlPeer> CreatePeer(TFormPeer& form) = 0;
    virtual void InitializePeer() {}

private:
    TForm* parent_ = nullptr;
    std::unique_ptr<TControlPeer> peer_;
    TRect bounds_;
    std::optional<TFont> font_;
    AnsiString description_;
};

// A control that shows a caption: a label, a group's title, a button.
class TCaptionedControl : public TControl
{
public:
    using TControl::TControl;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);

protected:
    void InitializePeer() override;

private:
    AnsiString caption_;
};

// Static text. A label sized for one font is fitted to the one the desktop draws it with.
class TLabel : public TCaptionedControl
{
public:
    using TCaptionedControl::TCaptionedControl;

    const char* ClassName() const override { return "TLabel"; }
    // The control the label names, for screen readers.
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);

    // Fits the label to its caption, so a wider font is never clipped. A caption wider than
    // maxWidth is set in a narrower font instead, down to four fifths of its width (narrower is
    // hard to read), so the label keeps clear of what stands beside it.
    void AdjustBounds(int maxWidth);

protected:
    std::unique_ptr<TControlPeer> CreatePeer(TFormPeer& form) override;
    void InitializePeer() override;

private:
    TControl* focusControl_ = nullptr;
};

class TEdit : public TControl
{
public:
    using TControl::TControl;

    const char* ClassName() const override { return "TEdit"; }
    const AnsiString& Text() const { return text_; }
    // Does nothing for an equal text; otherwise OnChange runs before this returns.
    void SetText(const AnsiString& text);
    bool ReadOnly() const { return readOnly_; }
    // The program can still set the text of a read-only field.
    void SetReadOnly(bool readOnly);

    // After every change of the text, by the user or by SetText.
    TNotifyEvent OnChange;

    // From the backend: the control now holds this text. Only a change raises OnChange.
    void TextEdited(const AnsiString& text);

protected:
    std::unique_ptr<TControlPeer> CreatePeer(TFormPeer& form) override;
    void InitializePeer() override;

private:
    AnsiString text_;
    bool readOnly_ = false;
    bool settingText_ = false;
};

// A titled group of options, at most one of them selected.
class TRadioGroup : public TCaptionedControl
{
public:
    using TCaptionedControl::TCaptionedControl;

    const char* ClassName() const override { return "TRadioGroup"; }
    const std::vector<AnsiString>& Items() const { return items_; }
    // New items keep the selection's index where they have one; no event is raised.
    void SetItems(const std::vector<AnsiString>& items);

    // The selected item's index, or -1 while none is selected.
    int ItemIndex() const { return itemIndex_; }
    // A selection given before the items is kept for them.
    void SetItemIndex(int index);

    // Once per change of selection, after the selection has changed; never for choosing the
    // item that is already selected.
    TNotifyEvent OnClick;

    // From the backend: the user chose this item.
    void ItemChosen(int index);

protected:
    std::unique_ptr<TControlPeer> CreatePeer(TFormPeer& form) override;
    void InitializePeer() override;

private:
    void Select(int index);

    std::vector<AnsiString> items_;
    int itemIndex_ = -1;
    int pendingIndex_ = -1;
};

class TBitBtn : public TCaptionedControl
{
public:
    enum TBitBtnKind
    {
        bkCustom,
        bkClose
    };

    using TCaptionedControl::TCaptionedControl;

    const char* ClassName() const override { return "TBitBtn"; }
    TBitBtnKind Kind() const { return kind_; }
    // bkClose gives the caption "&Close" and the close glyph, and closes the form when pressed.
    void SetKind(TBitBtnKind kind);

    TNotifyEvent OnClick;

    // From the backend: the button was pressed, by a click or a key.
    void Pressed();

protected:
    std::unique_ptr<TControlPeer> CreatePeer(TFormPeer& form) override;
    void InitializePeer() override;

private:
    TBitBtnKind kind_ = bkCustom;
};
