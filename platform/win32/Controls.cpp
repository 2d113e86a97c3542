#include "win32/Win32Controls.h"

#include "win32/Accessibility.h"
#include "win32/Images.h"
#include "win32/Text.h"

#include <algorithm>

namespace {

// Control identifiers start past IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape.
int NextId()
{
    static int id = 100;
    return id++;
}

} // namespace

template <class Peer>
HWND Win32Control<Peer>::Make(const wchar_t* className, DWORD style, DWORD exStyle,
                              const wchar_t* text)
{
    return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           form_.Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextId())),
                           GetModuleHandleW(nullptr), nullptr);
}

template <class Peer> void Win32Control<Peer>::Place(HWND window, const RECT& place) const
{
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFont()), TRUE);
}

template <class Peer> void Win32Control<Peer>::RemakeFont()
{
    const std::optional<TFont>& font = control_.Font();
    if (!font && Stretch() == 100) {
        ownFont_ = FontHandle();
        return;
    }
    // A font of the control's own where it has one or is narrowed, set before the old one goes.
    FontHandle made = MakeFont(font ? *font : form_.DefinedFont(), form_.Dpi(), Stretch());
    for (HWND window : Windows())
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    ownFont_ = std::move(made);
}

template <class Peer> void Win32Control<Peer>::Layout()
{
    if (!form_.Reading())
        Place(window_, form_.Place(control_.BoundsRect()));
}

template <class Peer> bool Win32Control<Peer>::Focused() const
{
    const std::vector<HWND> windows = Windows();
    return std::find(windows.begin(), windows.end(), GetFocus()) != windows.end();
}

template <class Peer>
void Win32Control<Peer>::SetAccessibleDescription(const AnsiString& description)
{
    AnnotateDescription(window_, description);
}

template class Win32Control<TLabelPeer>;
template class Win32Control<TEditPeer>;
template class Win32Control<TRadioGroupPeer>;
template class Win32Control<TButtonPeer>;

std::unique_ptr<TLabelPeer> CreateLabelPeer(TLabel& label, TFormPeer& form)
{
    return std::make_unique<Win32Label>(label, static_cast<Win32Form&>(form));
}

std::unique_ptr<TEditPeer> CreateEditPeer(TEdit& edit, TFormPeer& form)
{
    return std::make_unique<Win32Edit>(edit, static_cast<Win32Form&>(form));
}

std::unique_ptr<TRadioGroupPeer> CreateRadioGroupPeer(TRadioGroup& group, TFormPeer& form)
{
    return std::make_unique<Win32RadioGroup>(group, static_cast<Win32Form&>(form));
}

std::unique_ptr<TButtonPeer> CreateButtonPeer(TBitBtn& button, TFormPeer& form)
{
    return std::make_unique<Win32Button>(button, static_cast<Win32Form&>(form));
}

namespace {

// The windows are made with their control's caption, which the core then gives them once more:
// setting it again would only cost a round trip to the server, and a redraw.
void SetCaptionOf(HWND window, const AnsiString& caption)
{
    const std::wstring text = Wide(caption);
    if (WindowText(window) != text)
        SetWindowTextW(window, text.c_str());
}

} // namespace

Win32Label::Win32Label(const TLabel& label, Win32Form& form)
    : Win32Control(label, form), label_(label)
{
    window_ = Make(L"STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, Wide(label.Caption()).c_str());
}

void Win32Label::SetCaption(const AnsiString& caption)
{
    SetCaptionOf(window_, caption);
}

TSize Win32Label::TextSize() const
{
    const MeasuringContext context(CurrentFont());
    const SIZE size = context.Extent(Wide(label_.Caption()));
    const TEXTMETRICW metrics = context.Metrics();
    // In the form's own pixels, rounded up so the caption is never cut.
    const int dpi = form_.Dpi();
    return {(size.cx * 96 + dpi - 1) / dpi, (metrics.tmHeight * 96 + dpi - 1) / dpi};
}

Win32Edit::Win32Edit(TEdit& edit, Win32Form& form) : Win32Control(edit, form), edit_(edit)
{
    window_ = Make(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE);
}

void Win32Edit::SetText(const AnsiString& text)
{
    SetWindowTextW(window_, Wide(text).c_str());
    // The caret after the text, as a person typing on expects when the program fills the field
    // (the "0" put into an emptied one): the system leaves it before the text.
    const LRESULT end = GetWindowTextLengthW(window_);
    SendMessageW(window_, EM_SETSEL, static_cast<WPARAM>(end), end);
}

AnsiString Win32Edit::Text() const
{
    return Narrow(WindowText(window_));
}

void Win32Edit::SetReadOnly(bool readOnly)
{
    // The field changes its style, a round trip to the window server: only when it changes.
    if (((GetWindowLongPtrW(window_, GWL_STYLE) & ES_READONLY) != 0) != readOnly)
        SendMessageW(window_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void Win32Edit::Command(HWND, WORD code)
{
    // EN_CHANGE comes for an equal text too, and for a read-only field: the control decides.
    if (code == EN_CHANGE)
        edit_.TextEdited(Text());
}

Win32RadioGroup::Win32RadioGroup(TRadioGroup& group, Win32Form& form)
    : Win32Control(group, form), group_(group)
{
    window_ = Make(L"BUTTON", BS_GROUPBOX | WS_GROUP, 0, Wide(group.Caption()).c_str());
}

Win32RadioGroup::~Win32RadioGroup()
{
    for (HWND button : buttons_)
        DestroyWindow(button);
}

void Win32RadioGroup::SetCaption(const AnsiString& caption)
{
    SetCaptionOf(window_, caption);
}

void Win32RadioGroup::SetItems(const std::vector<AnsiString>& items)
{
    for (HWND button : buttons_)
        DestroyWindow(button);
    buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first button starts the group the arrow keys move in.
        // BS_NOTIFY: the form hears when an arrow key or Tab brings the focus, to show it.
        HWND button = Make(L"BUTTON", BS_AUTORADIOBUTTON | BS_NOTIFY | (i == 0 ? WS_GROUP : 0), 0,
                           Wide(items[i]).c_str());
        // Right after the box or the button before it: the dialog manager's order. While the
        // definition is read, they are made there, and the form puts all in tab order.
        if (!form_.Reading())
            SetWindowPos(button, i == 0 ? window_ : buttons_.back(), 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        buttons_.push_back(button);
    }
    Layout();
}

void Win32RadioGroup::SetItemIndex(int index)
{
    // Set by the program, not chosen by the user: BM_SETCHECK reports nothing. Only where the
    // state changes, as each costs the button a new style and a redraw.
    for (int i = 0; i < ButtonCount(); ++i) {
        const WPARAM wanted = i == index ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(SendMessageW(Button(i), BM_GETCHECK, 0, 0)) != wanted)
            SendMessageW(Button(i), BM_SETCHECK, wanted, 0);
    }
}

std::vector<HWND> Win32RadioGroup::Windows() const
{
    std::vector<HWND> windows{window_};
    windows.insert(windows.end(), buttons_.begin(), buttons_.end());
    return windows;
}

void Win32RadioGroup::SetTabStop(int index)
{
    for (int i = 0; i < ButtonCount(); ++i) {
        const LONG_PTR style = GetWindowLongPtrW(Button(i), GWL_STYLE);
        const LONG_PTR wanted = i == index ? style | WS_TABSTOP : style & ~WS_TABSTOP;
        // A new style is a round trip to the window server: only where it changes.
        if (wanted != style)
            SetWindowLongPtrW(Button(i), GWL_STYLE, wanted);
    }
}

void Win32RadioGroup::Layout()
{
    if (form_.Reading())
        return;
    const RECT box = form_.Place(control_.BoundsRect());
    Place(window_, box);
    if (buttons_.empty())
        return;
    // One column below the title, each item centred in an equal share of the room.
    const TEXTMETRICW metrics = MeasuringContext(CurrentFont()).Metrics();
    const int dpi = form_.Dpi();
    const int top = box.top + static_cast<int>(metrics.tmHeight);
    const int bottom = box.bottom - Scale(4, dpi);
    const int left = box.left + Scale(8, dpi);
    const int right = box.right - Scale(4, dpi);
    const int share = (bottom - top) / ButtonCount();
    const int height = std::min(share, static_cast<int>(metrics.tmHeight) + Scale(4, dpi));
    for (int i = 0; i < ButtonCount(); ++i) {
        const int y = top + i * share + (share - height) / 2;
        Place(Button(i), RECT{left, y, right, y + height});
    }
}

void Win32RadioGroup::Command(HWND from, WORD code)
{
    if (code != BN_CLICKED)
        return;
    const auto found = std::find(buttons_.begin(), buttons_.end(), from);
    if (found == buttons_.end())
        return;
    // Also comes for the button already checked: the group decides.
    group_.ItemChosen(static_cast<int>(found - buttons_.begin()));
}

Win32Button::Win32Button(TBitBtn& button, Win32Form& form)
    : Win32Control(button, form), button_(button)
{
    window_ = Make(L"BUTTON", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP | WS_GROUP, 0,
                   Wide(button.Caption()).c_str());
}

Win32Button::~Win32Button()
{
    if (glyph_)
        DestroyIcon(glyph_);
}

void Win32Button::SetCaption(const AnsiString& caption)
{
    SetCaptionOf(window_, caption);
}

void Win32Button::SetCloseGlyph(bool shown)
{
    closeGlyph_ = shown;
    UpdateGlyph();
}

void Win32Button::Layout()
{
    Win32Control::Layout();
    UpdateGlyph();
}

void Win32Button::UpdateGlyph()
{
    if (form_.Reading())
        return;
    // In the button's text colour at the window's DPI, so it follows both. Under Wine every
    // BM_SETIMAGE costs GDI handles for good: only a change makes a new glyph.
    const COLORREF colour = GetSysColor(COLOR_BTNTEXT);
    const int size = GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(form_.Dpi()));
    if (closeGlyph_ == (glyph_ != nullptr) &&
        (!glyph_ || (colour == glyphColour_ && size == glyphSize_)))
        return;
    HICON made = closeGlyph_ ? CloseGlyph(colour, size) : nullptr;
    SendMessageW(window_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(made));
    if (glyph_)
        DestroyIcon(glyph_);
    glyph_ = made;
    glyphColour_ = colour;
    glyphSize_ = size;
}

void Win32Button::Command(HWND, WORD code)
{
    if (code == BN_CLICKED)
        button_.Pressed();
}
