#include "web/WebControls.h"

#include "web/Fonts.h"
#include "web/Images.h"

#include <string>

namespace {

enum Kind
{
    InputKind,
    KeyDownKind
};

// What a single-line field of the desktops holds at most, in UTF-16 units.
constexpr int MaxLength = 32767;

// The text of the event's key if no modifier but Shift is held; empty otherwise.
std::string PlainKey(const val& event)
{
    if (event["altKey"].as<bool>() || event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>())
        return {};
    return event["key"].as<std::string>();
}

} // namespace

template <class Peer>
WebControl<Peer>::WebControl(const TControl& control, WebForm& form, const char* tag)
    : form_(form), element_(MakeElement(tag, form.Element())), listening_(*this)
{
    // The control's name, as the definition gives it, for tools and tests to find it by.
    SetAttribute(element_, "data-name", control.Name());
}

template <class Peer> WebControl<Peer>::~WebControl()
{
    element_.call<void>("remove");
    if (!description_.isUndefined())
        description_.call<void>("remove");
}

template <class Peer> void WebControl<Peer>::SetFont(const TFont& font)
{
    ApplyFont(element_, font);
}

template <class Peer> void WebControl<Peer>::SetAccessibleDescription(const AnsiString& description)
{
    if (description.empty()) {
        element_.call<void>("removeAttribute", val("aria-describedby"));
        if (!description_.isUndefined())
            description_.call<void>("remove");
        description_ = val::undefined();
        return;
    }
    // The label that shows the text describes the control, so a screen reader reads what the
    // eye sees; where there is none, a hidden text of the control's own.
    val describing = form_.LabelShowing(description);
    if (describing.isNull()) {
        if (description_.isUndefined()) {
            description_ = MakeElement("span", form_.Element());
            description_.set("hidden", true);
        }
        description_.set("textContent", description);
        describing = description_;
    } else if (!description_.isUndefined()) {
        description_.call<void>("remove");
        description_ = val::undefined();
    }
    SetAttribute(element_, "aria-describedby", IdOf(describing));
}

template class WebControl<TLabelPeer>;
template class WebControl<TEditPeer>;
template class WebControl<TRadioGroupPeer>;
template class WebControl<TButtonPeer>;

std::unique_ptr<TLabelPeer> CreateLabelPeer(TLabel& label, TFormPeer& form)
{
    return std::make_unique<WebLabel>(label, static_cast<WebForm&>(form));
}

std::unique_ptr<TEditPeer> CreateEditPeer(TEdit& edit, TFormPeer& form)
{
    return std::make_unique<WebEdit>(edit, static_cast<WebForm&>(form));
}

std::unique_ptr<TRadioGroupPeer> CreateRadioGroupPeer(TRadioGroup& group, TFormPeer& form)
{
    return std::make_unique<WebRadioGroup>(group, static_cast<WebForm&>(form));
}

std::unique_ptr<TButtonPeer> CreateButtonPeer(TBitBtn& button, TFormPeer& form)
{
    return std::make_unique<WebButton>(button, static_cast<WebForm&>(form));
}

WebLabel::WebLabel(const TLabel& label, WebForm& form)
    : WebControl(label, form, "label"), label_(label), text_(MakeElement("span", element_))
{}

void WebLabel::SetCaption(const AnsiString& caption)
{
    text_.set("textContent", caption);
}

void WebLabel::SetFocusControl(TControlPeer* control)
{
    if (control)
        element_.set("htmlFor", IdOf(*static_cast<val*>(control->Handle())));
    else
        element_.call<void>("removeAttribute", val("for"));
}

TSize WebLabel::TextSize() const
{
    return ::TextSize(text_, InheritedFont(label_.Font(), form_.Form().Font()), label_.Caption(),
                      label_.Stretch());
}

void WebLabel::SetStretch(int percent)
{
    // Squeezed from its left edge, where the label starts.
    const AnsiString factor =
        IntToStr(percent / 100) + "." + IntToStr(percent / 10 % 10) + IntToStr(percent % 10);
    text_["style"].set("transform", percent == 100 ? AnsiString() : "scaleX(" + factor + ")");
}

WebEdit::WebEdit(TEdit& edit, WebForm& form) : WebControl(edit, form, "input"), edit_(edit)
{
    element_.set("type", val("text"));
    element_.set("maxLength", MaxLength);
    // A number to type, not a word to complete or spell.
    element_.set("autocomplete", val("off"));
    element_.set("spellcheck", false);
    listening_.Listen(element_, "input", InputKind);
}

WebEdit::~WebEdit()
{
    form_.Forget(edit_);
}

void WebEdit::SetText(const AnsiString& text)
{
    val value(text);
    // At most what a user may type, cut between characters.
    if (value["length"].as<int>() > MaxLength) {
        const int last = value.call<int>("charCodeAt", MaxLength - 1);
        const bool splitsPair = last >= 0xD800 && last <= 0xDBFF;
        value = value.call<val>("slice", 0, MaxLength - (splitsPair ? 1 : 0));
    }
    if (value.strictlyEquals(element_["value"]))
        return;
    element_.set("value", value);
    // The caret after the text, as a person typing on expects when the program fills the field
    // (the "0" put into an emptied one).
    const int end = value["length"].as<int>();
    element_.call<void>("setSelectionRange", end, end);
    form_.AnnounceLater(edit_);
}

AnsiString WebEdit::Text() const
{
    return element_["value"].as<std::string>();
}

bool WebEdit::Receive(int, const val&)
{
    // Comes for the user's edits only, never for the program's.
    edit_.TextEdited(Text());
    return false;
}

WebRadioGroup::WebRadioGroup(TRadioGroup& group, WebForm& form)
    : WebControl(group, form, "fieldset"), group_(group), legend_(MakeElement("legend", element_))
{
    listening_.Listen(element_, "change", InputKind);
    listening_.Listen(element_, "keydown", KeyDownKind);
}

void WebRadioGroup::SetCaption(const AnsiString& caption)
{
    legend_.set("textContent", caption);
}

void WebRadioGroup::SetItems(const std::vector<AnsiString>& items)
{
    for (const val& item : items_)
        item["parentElement"].call<void>("remove");
    items_.clear();
    // One name for the group's buttons: the browser keeps one of them checked.
    const AnsiString name = IdOf(element_) + "-item";
    for (const AnsiString& text : items) {
        val label = MakeElement("label", element_);
        val button = MakeElement("input", label);
        button.set("type", val("radio"));
        button.set("name", name);
        label.call<void>("append", text);
        items_.push_back(button);
    }
}

void WebRadioGroup::SetItemIndex(int index)
{
    // Set by the program, not chosen by the user: the browser reports nothing.
    for (int i = 0; i < ItemCount(); ++i)
        Item(i).set("checked", i == index);
}

void WebRadioGroup::SetTabStop(int index)
{
    // The others still take a click and the arrow keys.
    for (int i = 0; i < ItemCount(); ++i)
        Item(i).set("tabIndex", i == index ? 0 : -1);
}

int WebRadioGroup::IndexOf(const val& element) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (Item(i).strictlyEquals(element))
            return i;
    return -1;
}

bool WebRadioGroup::Receive(int kind, const val& event)
{
    const int item = IndexOf(event["target"]);
    if (item < 0)
        return false;
    if (kind == InputKind) {
        // A change of the checked button: the group decides what it means.
        group_.ItemChosen(item);
        return false;
    }
    static constexpr std::pair<const char*, TRadioGroup::TArrow> arrows[] = {
        {"ArrowUp", TRadioGroup::TArrow::Up},
        {"ArrowDown", TRadioGroup::TArrow::Down},
        {"ArrowLeft", TRadioGroup::TArrow::Left},
        {"ArrowRight", TRadioGroup::TArrow::Right}};
    const std::string key = PlainKey(event);
    for (const auto& [name, arrow] : arrows) {
        if (key == name) {
            // The group's rule, in place of the browser's own.
            group_.ArrowPressed(item, arrow);
            return true;
        }
    }
    return false;
}

WebButton::WebButton(TBitBtn& button, WebForm& form)
    : WebControl(button, form, "button"), button_(button), caption_(MakeElement("span", element_))
{
    element_.set("type", val("button"));
    listening_.Listen(element_, "click", InputKind);
}

void WebButton::SetCaption(const AnsiString& caption)
{
    // The character after "&" underlined, "&&" an "&" itself; built as elements and text, never
    // as markup.
    caption_.call<void>("replaceChildren");
    AnsiString plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&' || i + 1 == caption.size()) {
            plain += caption[i];
            continue;
        }
        if (caption[++i] == '&') {
            plain += '&';
            continue;
        }
        caption_.call<void>("append", plain);
        plain.clear();
        std::size_t end = i + 1;
        while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80)
            ++end;
        MakeElement("u", caption_).set("textContent", caption.substr(i, end - i));
        i = end - 1;
    }
    caption_.call<void>("append", plain);
    if (const char32_t key = Mnemonic(caption))
        element_.set("accessKey", AnsiString(1, static_cast<char>(key)));
    else
        element_.call<void>("removeAttribute", val("accesskey"));
}

void WebButton::SetCloseGlyph(bool shown)
{
    if (shown && glyph_.isUndefined())
        glyph_ = MakeCloseGlyph(element_);
    if (!shown && !glyph_.isUndefined()) {
        glyph_.call<void>("remove");
        glyph_ = val::undefined();
    }
}

bool WebButton::Receive(int, const val&)
{
    // A click, Enter or Space while it has the focus, its access key, or Click; but not the
    // access key while an error box is open.
    if (Inert(element_))
        return true;
    button_.Pressed();
    return false;
}
