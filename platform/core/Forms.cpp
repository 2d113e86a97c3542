#include "Forms.h"

#include "Application.h"

#include <algorithm>

TForm::TForm(TComponent* owner) : TComponent(owner), peer_(CreateFormPeer(*this)) {}

TForm::~TForm()
{
    // The controls and their peers go before the form's own peer.
    DestroyComponents();
}

void TForm::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    peer_->SetCaption(caption_);
}

void TForm::SetBounds(const TRect& outer)
{
    bounds_ = outer;
    peer_->SetBounds(bounds_);
}

void TForm::SetFont(const TFont& font)
{
    font_ = font;
    peer_->SetFont(font_);
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    std::vector<TControlPeer*> peers;
    for (TControl* control : order)
        if (control->Peer())
            peers.push_back(control->Peer());
    peer_->SetTabOrder(peers);
}

void TForm::Show()
{
    peer_->Show();
}

void TForm::Close()
{
    peer_->Close();
}

bool TForm::Visible() const
{
    return peer_->Visible();
}

void* TForm::Handle() const
{
    return peer_->Handle();
}

TSize TForm::ClientSizeWithin(TSize frame) const
{
    return {std::max(bounds_.Width - frame.Width, extent_.Width),
            std::max(bounds_.Height - frame.Height, extent_.Height)};
}

bool TForm::ScrollsAt(TSize client) const
{
    return client.Width < extent_.Width || client.Height < extent_.Height;
}

void TForm::Closed()
{
    // Closing the main window ends the program, and the window stays up until then; any other
    // window closes by going out of sight. Nothing asks for confirmation.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        peer_->Hide();
}

void TForm::ControlAdded(TControl& control)
{
    controls_.push_back(&control);
}

void TForm::Loaded()
{
    // Scrolling starts where the window is smaller than the designed controls: a label that a
    // fallback font makes a pixel or two taller does not count.
    extent_ = {};
    for (const TControl* control : controls_) {
        extent_.Width = std::max(extent_.Width, control->BoundsRect().Right());
        extent_.Height = std::max(extent_.Height, control->BoundsRect().Bottom());
    }
    for (TControl* control : controls_)
        if (auto* label = dynamic_cast<TLabel*>(control))
            label->AdjustBounds(RoomBeside(*label));
}

int TForm::RoomBeside(const TLabel& label) const
{
    constexpr int Gap = 2;
    const TRect& bounds = label.BoundsRect();
    int room = bounds_.Width - bounds.Left;
    for (const TControl* control : controls_) {
        const TRect& other = control->BoundsRect();
        if (control != &label && other.Left >= bounds.Left && other.Top < bounds.Bottom() &&
            bounds.Top < other.Bottom())
            room = std::min(room, other.Left - Gap - bounds.Left);
    }
    return room;
}
