#pragma once

// The window base. Its layout is a definition read when the window is made; it keeps the rules
// of its size (the outer rectangle, when the controls must scroll, how labels fit) and leaves
// only the measuring to the backend.

#include "Classes.h"
#include "Controls.h"
#include "FormDefinition.h"
#include "Peers.h"
#include "Types.h"

#include <memory>
#include <vector>

class TForm : public TComponent
{
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const char* ClassName() const override { return "TForm"; }

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    // The designed outer rectangle: position and size include the window's frame.
    const TRect& BoundsRect() const { return bounds_; }
    void SetBounds(const TRect& outer);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    // The controls on the form, in the order they were put on it.
    const std::vector<TControl*>& Controls() const { return controls_; }
    void SetTabOrder(const std::vector<TControl*>& order);

    void Show();
    // Closes the window; closing the main form ends the program.
    void Close();
    bool Visible() const;
    void* Handle() const;
    TFormPeer& Peer() const { return *peer_; }

    // What the controls take up: from the form's top left corner to the furthest right and
    // bottom edge of any of them, as designed.
    TSize ControlsExtent() const { return extent_; }
    // The client size the window opens with inside a frame of this size: the designed outer
    // size, unless the frame would leave the controls less room than they were laid out in;
    // then the window grows rather than open with its controls cut off.
    TSize ClientSizeWithin(TSize frame) const;
    // Whether a client area of this size hides part of the controls, so it must scroll.
    bool ScrollsAt(TSize client) const;

    // From the backend: the window was closed, by its close box, a key or the system.
    void Closed();
    // From the controls: one was put on the form.
    void ControlAdded(TControl& control);

protected:
    // Reads the form's definition (made from its .ui file at build time) and binds the
    // controls and handlers it names to the form's fields and methods. No event is raised
    // while it is read.
    template <class Form> void ReadDefinition(Form& form)
    {
        TPublished published;
        TFormResource<Form>::Publish(form, published);
        ReadForm(*this, TFormResource<Form>::Definition(), published);
    }
    // Once the definition is read: the controls' extent is taken and the labels are fitted.
    virtual void Loaded();

private:
    friend void ReadForm(TForm& form, const TFormDefinition& definition,
                         const TPublished& published);
    // Marks the form as being read for as long as it lives, and brackets the reading for the
    // backend, however the reading ends.
    class Reading
    {
    public:
        explicit Reading(TForm& form) : form_(form)
        {
            form_.SetLoading(true);
            form_.peer_->BeginReading();
        }
        ~Reading()
        {
            form_.SetLoading(false);
            form_.peer_->EndReading();
        }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        TForm& form_;
    };

    // How wide a label may grow before it comes closer than a small gap to the nearest control
    // to its right on the same row; the whole width of the form where there is none.
    int RoomBeside(const TLabel& label) const;

    std::unique_ptr<TFormPeer> peer_;
    AnsiString caption_;
    TRect bounds_;
    TFont font_;
    std::vector<TControl*> controls_;
    TSize extent_;
};
