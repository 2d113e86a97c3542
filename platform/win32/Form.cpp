#include "win32/Win32Form.h"

#include "win32/Accessibility.h"
#include "win32/Text.h"

#include <algorithm>
#include <cwchar>
#include <exception>
#include <utility>

namespace {

constexpr wchar_t FormClass[] = L"PombrixForm";
// Not WS_CLIPCHILDREN: a group box leaves its inside to the form to paint.
constexpr DWORD Style = WS_OVERLAPPEDWINDOW;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
// Posted to itself once the window shows: the screen readers' annotations are made then.
constexpr UINT AnnotateMessage = WM_APP + 1;

// What failed, and the system's reason where it gives one, for the error box.
[[noreturn]] void Fail(const AnsiString& what)
{
    const AnsiString reason = SystemErrorText(GetLastError());
    throw Exception(reason.empty() ? what : what + ": " + reason);
}

// Once per process, and again after someone unregistered it.
void RegisterFormClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW type = {};
    type.cbSize = sizeof type;
    if (GetClassInfoExW(instance, FormClass, &type))
        return;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The application's icon; the form has none of its own.
    type.hIcon = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = FormClass;
    if (!RegisterClassExW(&type))
        Fail("Cannot register the window class");
}

// A window's children, from the top of the z-order down.
std::vector<HWND> ZOrder(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

// Which of the windows, wanted in this order, may stay where they stand: the longest run of
// them that the z-order already has in that order.
std::vector<bool> AlreadyInOrder(const std::vector<HWND>& wanted, const std::vector<HWND>& now)
{
    const std::size_t count = wanted.size();
    std::vector<std::ptrdiff_t> at(count);
    for (std::size_t i = 0; i < count; ++i)
        at[i] = std::find(now.begin(), now.end(), wanted[i]) - now.begin();
    // The longest such run that ends at each window, and the window before it in that run.
    std::vector<std::size_t> length(count, 1), before(count, count);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (at[j] < at[i] && length[j] + 1 > length[i]) {
                length[i] = length[j] + 1;
                before[i] = j;
            }
    std::vector<bool> stays(count, false);
    const auto longest = std::max_element(length.begin(), length.end());
    for (auto i = static_cast<std::size_t>(longest - length.begin()); i < count; i = before[i])
        stays[i] = true;
    return stays;
}

} // namespace

std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form)
{
    return std::make_unique<Win32Form>(form);
}

Win32Form::Win32Form(TForm& form) : form_(form)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterFormClass(instance, &WindowProcedure);
    // The window procedure takes this peer from WM_NCCREATE on, and sets window_.
    SetLastError(0);
    if (!CreateWindowExW(ExStyle, FormClass, L"", Style, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this))
        Fail("Cannot create the window");
    dpi_ = static_cast<int>(GetDpiForWindow(window_));
    // The form is still being made: the desktop's font until the definition gives one.
    font_ = MakeFont(TFont{}, dpi_);
    made_ = true;
}

Win32Form::~Win32Form()
{
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

void Win32Form::SetCaption(const AnsiString& caption)
{
    SetWindowTextW(window_, Wide(caption).c_str());
}

void Win32Form::SetBounds(const TRect&)
{
    if (!Reading())
        Fit();
}

void Win32Form::SetFont(const TFont&)
{
    RemakeFont();
}

void Win32Form::RemakeFont()
{
    // The old font goes only once every control has the new one: none may draw, measure or
    // move with a deleted font. While the definition is read the controls take it as they are
    // laid out, once, at its end.
    const FontHandle old = std::exchange(font_, MakeFont(form_.Font(), dpi_));
    for (Win32Child* child : children_)
        child->RemakeFont();
    LayoutChildren();
}

void Win32Form::EndReading()
{
    // The controls' extent is known now.
    LayoutChildren();
    Fit();
}

void Win32Form::Fit()
{
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, Style, FALSE, ExStyle, static_cast<UINT>(dpi_));
    // The frame in the form's own pixels, rounded up, so the controls never come short.
    const auto unscaled = [this](LONG length) {
        return static_cast<int>((length * 96 + dpi_ - 1) / dpi_);
    };
    const TSize border{unscaled(frame.right - frame.left), unscaled(frame.bottom - frame.top)};
    const TSize client = form_.ClientSizeWithin(border);
    const TRect& designed = form_.BoundsRect();
    SetWindowPos(window_, nullptr, Scale(designed.Left, dpi_), Scale(designed.Top, dpi_),
                 Scale(client.Width + border.Width, dpi_),
                 Scale(client.Height + border.Height, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Win32Form::Place(const TRect& bounds) const
{
    const int left = Scale(bounds.Left, dpi_) - scrolled_.x;
    const int top = Scale(bounds.Top, dpi_) - scrolled_.y;
    return {left, top, left + Scale(bounds.Width, dpi_), top + Scale(bounds.Height, dpi_)};
}

void Win32Form::Add(Win32Child& child)
{
    children_.push_back(&child);
}

void Win32Form::Remove(Win32Child& child)
{
    std::erase(children_, &child);
}

void Win32Form::SetTabOrder(const std::vector<TControlPeer*>& order)
{
    // The dialog manager visits the windows in their z-order, and screen readers name a field
    // after the label just before it: each label goes before the control it names, then the
    // rest of the windows follow.
    std::vector<HWND> windows;
    const auto append = [&windows](const Win32Child& child) {
        for (HWND window : child.Windows())
            if (std::find(windows.begin(), windows.end(), window) == windows.end())
                windows.push_back(window);
    };
    for (const TControlPeer* peer : order) {
        for (const Win32Child* label : children_)
            if (label->Names() == peer)
                append(*label);
        for (const Win32Child* child : children_)
            if (&child->Peer() == peer)
                append(*child);
    }
    for (const Win32Child* child : children_)
        append(*child);
    // Only the windows out of that order move, each to just after the one it follows: every
    // move is a round trip to the window server, and most windows, made in the definition's
    // order, already stand in order.
    const std::vector<bool> stays = AlreadyInOrder(windows, ZOrder(window_));
    HWND after = HWND_TOP;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (!stays[i])
            SetWindowPos(windows[i], after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = windows[i];
    }
}

void Win32Form::Show()
{
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // Once the window is up, and its first frame drawn.
    PostMessageW(window_, AnnotateMessage, 0, 0);
}

void Win32Form::Close()
{
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

bool Win32Form::Visible() const
{
    return IsWindowVisible(window_) != FALSE;
}

void Win32Form::Rescale(int dpi)
{
    // The same part of the window stays in view.
    scrolled_ = {MulDiv(scrolled_.x, dpi, dpi_), MulDiv(scrolled_.y, dpi, dpi_)};
    dpi_ = dpi;
    RemakeFont();
}

void Win32Form::LayoutChildren()
{
    for (Win32Child* child : children_)
        child->Layout();
    UpdateScrollBars();
}

void Win32Form::ColoursChanged()
{
    // Top-level windows pass it on: the common controls keep brushes and colours of their own.
    for (Win32Child* child : children_) {
        for (HWND control : child->Windows())
            SendMessageW(control, WM_SYSCOLORCHANGE, 0, 0);
        child->ColoursChanged();
    }
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Form::UpdateScrollBars()
{
    // Scroll bars while the client area is smaller than the controls, as designed.
    RECT client;
    GetClientRect(window_, &client);
    const TSize extent = form_.ControlsExtent();
    const int extents[] = {Scale(extent.Width, dpi_), Scale(extent.Height, dpi_)};
    const int sizes[] = {client.right, client.bottom};
    // What was scrolled and no longer needs to be comes back.
    const POINT wanted = {std::clamp(scrolled_.x, 0L, std::max(0L, LONG{extents[0] - sizes[0]})),
                          std::clamp(scrolled_.y, 0L, std::max(0L, LONG{extents[1] - sizes[1]}))};
    if (wanted.x != scrolled_.x || wanted.y != scrolled_.y) {
        ScrollWindowEx(window_, scrolled_.x - wanted.x, scrolled_.y - wanted.y, nullptr, nullptr,
                       nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        scrolled_ = wanted;
    }
    const int bars[] = {SB_HORZ, SB_VERT};
    const LONG positions[] = {scrolled_.x, scrolled_.y};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = extents[i] - 1;
        info.nPage = static_cast<UINT>(std::max(sizes[i], 0));
        info.nPos = static_cast<int>(positions[i]);
        SetScrollInfo(window_, bars[i], &info, TRUE);
    }
}

int Win32Form::LineStep() const
{
    return Scale(8, dpi_);
}

void Win32Form::Scroll(int bar, WORD request)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= LineStep();
        break;
    case SB_LINEDOWN:
        position += LineStep();
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    ScrollTo(bar, position);
}

void Win32Form::ScrollTo(int bar, int position)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(window_, bar, &info);
    position = std::clamp(position, 0, std::max(0, info.nMax + 1 - static_cast<int>(info.nPage)));
    LONG& current = bar == SB_HORZ ? scrolled_.x : scrolled_.y;
    const int by = current - position;
    if (by == 0)
        return;
    current = position;
    SetScrollPos(window_, bar, position, TRUE);
    ScrollWindowEx(window_, bar == SB_HORZ ? by : 0, bar == SB_VERT ? by : 0, nullptr, nullptr,
                   nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void Win32Form::Wheel(int bar, int delta)
{
    // As many lines a notch as the system says (characters for the tilting wheel), or a page;
    // a smooth wheel's parts of a notch add up until they make a line.
    UINT lines = 3;
    SystemParametersInfoW(bar == SB_VERT ? SPI_GETWHEELSCROLLLINES : SPI_GETWHEELSCROLLCHARS, 0,
                          &lines, 0);
    LONG& pending = bar == SB_VERT ? wheeled_.y : wheeled_.x;
    if (lines == 0) {
        pending = 0;
        return;
    }
    // A turn away from the user scrolls up, a tilt to the right scrolls right.
    pending += bar == SB_VERT ? -delta : delta;
    int step = LineStep();
    LONG perStep = WHEEL_DELTA / static_cast<LONG>(std::min<UINT>(lines, WHEEL_DELTA));
    if (lines == WHEEL_PAGESCROLL) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_PAGE;
        GetScrollInfo(window_, bar, &info);
        step = static_cast<int>(info.nPage);
        perStep = WHEEL_DELTA;
    }
    const int steps = static_cast<int>(pending / perStep);
    pending -= steps * perStep;
    if (steps != 0)
        ScrollTo(bar, static_cast<int>(bar == SB_HORZ ? scrolled_.x : scrolled_.y) + steps * step);
}

void Win32Form::Reveal(HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    RECT client;
    GetClientRect(window_, &client);
    // How far to scroll to bring [start, end) whole into [0, size), or its start where it is
    // larger.
    const auto into = [](LONG start, LONG end, LONG size) -> LONG {
        if (end > size)
            return std::min(end - size, start);
        return start < 0 ? start : 0;
    };
    const LONG x = into(place.left, place.right, client.right);
    const LONG y = into(place.top, place.bottom, client.bottom);
    if (x)
        ScrollTo(SB_HORZ, static_cast<int>(scrolled_.x + x));
    if (y)
        ScrollTo(SB_VERT, static_cast<int>(scrolled_.y + y));
}

LRESULT CALLBACK Win32Form::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* made =
            static_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        made->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // While the window is made, the form around the peer is still being constructed: the
    // system's handling will do until the peer is made.
    if (!form || !form->made_) {
        if (message == WM_NCDESTROY && form)
            form->window_ = nullptr; // made and destroyed again: creation failed
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may unwind through the system's frames. The handlers' own are caught where
    // they are dispatched; anything else is a bug, and ends the program here.
    try {
        return form->Handle(message, wParam, lParam);
    } catch (...) {
        std::terminate();
    }
}

LRESULT Win32Form::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The dialog manager sends IDOK for Enter and IDCANCEL for Escape, with no control:
        // there is no default or cancel button, so Enter presses only the push button that has
        // the focus, and Escape does nothing.
        if (lParam == 0 && LOWORD(wParam) == IDOK) {
            HWND focused = GetFocus();
            if (focused && IsChild(window_, focused) &&
                (SendMessageW(focused, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
                SendMessageW(focused, BM_CLICK, 0, 0);
            return 0;
        }
        // A control that Tab or an arrow key reaches scrolls whole into view; one that is
        // clicked is in view already, and does not move under the pointer.
        if (lParam != 0 && (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == BN_SETFOCUS) &&
            !restoringFocus_ && GetKeyState(VK_LBUTTON) >= 0)
            Reveal(reinterpret_cast<HWND>(lParam));
        if (lParam != 0)
            for (Win32Child* child : children_)
                for (HWND control : child->Windows())
                    if (control == reinterpret_cast<HWND>(lParam)) {
                        child->Command(control, HIWORD(wParam));
                        return 0;
                    }
        return 0;
    case WM_ACTIVATE:
        // A window that is not a dialog keeps no focus of its own: note it and give it back.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focused = GetFocus(); focused && IsChild(window_, focused))
                lastFocus_ = focused;
        } else {
            HWND focus = lastFocus_ && IsWindow(lastFocus_)
                             ? lastFocus_
                             : GetNextDlgTabItem(window_, nullptr, FALSE);
            // Where the user left it, which need not be in view.
            if (focus) {
                const TFlagScope restoring(restoringFocus_);
                SetFocus(focus);
            }
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels, group boxes, radio and push buttons and the read-only field stand on the
        // form's own face, in the text colour that goes with it: white on black in High
        // Contrast Black. Writable fields ask with WM_CTLCOLOREDIT, which the system answers.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_PRINTCLIENT: {
        // Themed controls ask for the background behind them, to draw over it.
        RECT client;
        GetClientRect(window_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        ColoursChanged();
        return 0;
    case WM_THEMECHANGED:
        // A theme may bring other colours and another message font.
        ColoursChanged();
        RemakeFont();
        return 0;
    case WM_SETTINGCHANGE:
        // The message font, which the form takes what its definition leaves open from, and the
        // small icons' size, which the Close glyph has.
        if (wParam == SPI_SETNONCLIENTMETRICS || wParam == SPI_SETICONMETRICS ||
            (wParam == 0 && lParam &&
             std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"WindowMetrics") == 0))
            RemakeFont();
        return 0;
    case WM_SIZE:
        UpdateScrollBars();
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_MOUSEHWHEEL:
        Wheel(SB_HORZ, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_DPICHANGED: {
        Rescale(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case AnnotateMessage:
        AnnotateWaiting();
        return 0;
    case WM_CLOSE:
        // Closing the main window ends the program; the window stays up until then.
        form_.Closed();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: the program ends the way closing its window ends it.
        if (wParam)
            form_.Closed();
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}
