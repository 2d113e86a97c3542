#include "Controls.h"

#include "Forms.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// The peer goes before the rest of the control, and before its form's.
TControl::~TControl() = default;

void TControl::SetParent(TForm* form)
{
    if (parent_ || !form)
        return;
    parent_ = form;
    peer_ = CreatePeer(form->Peer());
    peer_->SetBounds(bounds_);
    if (font_)
        peer_->SetFont(*font_);
    if (!description_.empty())
        peer_->SetAccessibleDescription(description_);
    InitializePeer();
    form->ControlAdded(*this);
}

void TControl::SetBounds(const TRect& bounds)
{
    bounds_ = bounds;
    if (peer_)
        peer_->SetBounds(bounds_);
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    if (peer_)
        peer_->SetFont(font);
}

void TControl::SetAccessibleDescription(const AnsiString& description)
{
    description_ = description;
    if (peer_)
        peer_->SetAccessibleDescription(description_);
}

void TControl::SetFocus()
{
    if (peer_)
        peer_->SetFocus();
}

bool TControl::Focused() const
{
    return peer_ && peer_->Focused();
}

void* TControl::Handle() const
{
    return peer_ ? peer_->Handle() : nullptr;
}

std::unique_ptr<TControlPeer> TLabel::CreatePeer(TFormPeer& form)
{
    return CreateLabelPeer(*this, form);
}

void TCaptionedControl::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    if (Peer())
        PeerAs<TCaptionedPeer>()->SetCaption(caption_);
}

void TCaptionedControl::InitializePeer()
{
    PeerAs<TCaptionedPeer>()->SetCaption(caption_);
}

void TLabel::InitializePeer()
{
    TCaptionedControl::InitializePeer();
    if (focusControl_ && focusControl_->Peer())
        PeerAs<TLabelPeer>()->SetFocusControl(focusControl_->Peer());
}

void TLabel::SetFocusControl(TControl* control)
{
    focusControl_ = control;
    if (Peer() && control && control->Peer())
        PeerAs<TLabelPeer>()->SetFocusControl(control->Peer());
}

void TLabel::AdjustBounds(int maxWidth)
{
    if (!Peer())
        return;
    const auto fit = [this] {
        const TSize size = PeerAs<TLabelPeer>()->TextSize();
        SetBounds({Left(), Top(), size.Width, size.Height});
    };
    fit();
    for (int stretch = 95; Width() > maxWidth && stretch >= 80; stretch -= 5) {
        PeerAs<TLabelPeer>()->SetStretch(stretch);
        fit();
    }
}

std::unique_ptr<TControlPeer> TEdit::CreatePeer(TFormPeer& form)
{
    return CreateEditPeer(*this, form);
}

void TEdit::InitializePeer()
{
    settingText_ = true;
    PeerAs<TEditPeer>()->SetText(text_);
    settingText_ = false;
    text_ = PeerAs<TEditPeer>()->Text();
    PeerAs<TEditPeer>()->SetReadOnly(readOnly_);
}

void TEdit::SetText(const AnsiString& text)
{
    if (text == text_)
        return;
    if (Peer()) {
        // The peer's own report of the change is not the one that counts: what it holds then
        // is, as a native control may hold less than it was given.
        settingText_ = true;
        PeerAs<TEditPeer>()->SetText(text);
        settingText_ = false;
        TextEdited(PeerAs<TEditPeer>()->Text());
    } else {
        TextEdited(text);
    }
}

void TEdit::TextEdited(const AnsiString& text)
{
    // Native controls also report a text set to what they already hold.
    if (settingText_ || text == text_)
        return;
    text_ = text;
    DispatchEvent(OnChange, this);
}

void TEdit::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (Peer())
        PeerAs<TEditPeer>()->SetReadOnly(readOnly_);
}

std::unique_ptr<TControlPeer> TRadioGroup::CreatePeer(TFormPeer& form)
{
    return CreateRadioGroupPeer(*this, form);
}

void TRadioGroup::InitializePeer()
{
    TCaptionedControl::InitializePeer();
    PeerAs<TRadioGroupPeer>()->SetItems(items_);
    PeerAs<TRadioGroupPeer>()->SetItemIndex(itemIndex_);
}

void TRadioGroup::SetItems(const std::vector<AnsiString>& items)
{
    const int wanted = itemIndex_ >= 0 ? itemIndex_ : pendingIndex_;
    items_ = items;
    pendingIndex_ = -1;
    itemIndex_ = wanted >= 0 && wanted < static_cast<int>(items_.size()) ? wanted : -1;
    if (Peer()) {
        PeerAs<TRadioGroupPeer>()->SetItems(items_);
        PeerAs<TRadioGroupPeer>()->SetItemIndex(itemIndex_);
    }
}

void TRadioGroup::SetItemIndex(int index)
{
    if (items_.empty()) {
        pendingIndex_ = index;
        return;
    }
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        // No item selected is no choice anyone made: no event.
        itemIndex_ = -1;
        if (Peer())
            PeerAs<TRadioGroupPeer>()->SetItemIndex(-1);
        return;
    }
    if (Peer())
        PeerAs<TRadioGroupPeer>()->SetItemIndex(index);
    Select(index);
}

void TRadioGroup::ItemChosen(int index)
{
    if (index >= 0 && index < static_cast<int>(items_.size()))
        Select(index);
}

void TRadioGroup::Select(int index)
{
    // Native radio buttons also report a click on the one already selected.
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    DispatchEvent(OnClick, this);
}

std::unique_ptr<TControlPeer> TBitBtn::CreatePeer(TFormPeer& form)
{
    return CreateButtonPeer(*this, form);
}

void TBitBtn::InitializePeer()
{
    TCaptionedControl::InitializePeer();
    PeerAs<TButtonPeer>()->SetCloseGlyph(kind_ == bkClose);
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    kind_ = kind;
    if (kind_ == bkClose)
        SetCaption("&Close");
    if (Peer())
        PeerAs<TButtonPeer>()->SetCloseGlyph(kind_ == bkClose);
}

void TBitBtn::Pressed()
{
    DispatchEvent(OnClick, this);
    if (kind_ == bkClose && Parent())
        Parent()->Close();
}
