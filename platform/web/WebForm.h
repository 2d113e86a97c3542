#pragma once

// The form's peer in the browser: an element of the page as large as the form's client area,
// in which the controls' elements stand where the definition puts them. The browser draws no
// frame: its tab or app window is the frame, so the whole designed rectangle is client area.
// It adds the keyboard conventions the elements lack on their own, and says a result's changes
// to screen readers.

#include "Forms.h"
#include "Peers.h"
#include "web/Page.h"

#include <vector>

class WebForm : public TFormPeer, private TEventReceiver
{
public:
    explicit WebForm(TForm& form);
    ~WebForm() override;

    void SetCaption(const AnsiString& caption) override;
    void SetBounds(const TRect& outer) override;
    void SetFont(const TFont& font) override;
    void BeginReading() override {}
    void EndReading() override;
    void SetTabOrder(const std::vector<TControlPeer*>& order) override;
    void Show() override;
    void Hide() override;
    void Close() override { form_.Closed(); }
    bool Visible() const override;
    void* Handle() const override { return const_cast<val*>(&element_); }

    const TForm& Form() const { return form_; }
    const val& Element() const { return element_; }
    // A label of the form's that shows the text, or null.
    val LabelShowing(const AnsiString& text) const;
    // Once the present task is done, says the field's text to screen readers, with the field's
    // description (a unit), if by then the program has made the field read-only: a result it
    // computed. So a run that nests others is said once, at its end.
    void AnnounceLater(TEdit& edit);
    // The field goes: nothing is said of it any more.
    void Forget(TEdit& edit);

private:
    bool Receive(int kind, const val& event) override;
    bool KeyDown(const val& event);
    // Tab from the last control goes round to the first, Shift+Tab from the first to the last,
    // as in a desktop window: the browser would leave the page.
    bool WrapFocus(bool backward);
    // The controls Tab stops at, in order.
    std::vector<TControl*> TabStops() const;
    TControl* FocusedControl() const;
    void Announce();

    TForm& form_;
    val element_;
    val liveRegion_ = val::undefined();
    std::vector<TEdit*> announcing_;
    bool shown_ = false;
    // Last, so it goes first: no event reaches the form while it is taken down.
    TListening listening_;
};
