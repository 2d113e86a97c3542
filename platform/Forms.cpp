#include "Forms.h"

#include "Application.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollArea>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// A Wayland compositor places windows itself; a client cannot.
bool CompositorPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

template <class Reply> std::unique_ptr<Reply, void (*)(void*)> Owned(Reply* reply)
{
    return {reply, std::free};
}

// Asks an X11 window manager which frame it will draw around the window, before the window is
// mapped (_NET_REQUEST_FRAME_EXTENTS). Nothing elsewhere, or where the window manager does not
// offer the request or does not answer in time.
std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window)
{
    // Other platforms may offer the X11 interface too (offscreen does), without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto intern = [connection](std::string_view name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    };
    // Sent together, answered together: one round trip.
    const auto requestCookie = intern("_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = intern("_NET_FRAME_EXTENTS");
    const auto supportedCookie = intern("_NET_SUPPORTED");
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const auto request = Owned(xcb_intern_atom_reply(connection, requestCookie, nullptr));
    const auto extents = Owned(xcb_intern_atom_reply(connection, extentsCookie, nullptr));
    const auto supported = Owned(xcb_intern_atom_reply(connection, supportedCookie, nullptr));
    const auto geometry = Owned(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!request || !extents || !supported || !geometry)
        return std::nullopt;

    const xcb_window_t root = geometry->root;
    const auto list = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported->atom, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!list)
        return std::nullopt;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    const auto* atomsEnd =
        atoms + xcb_get_property_value_length(list.get()) / static_cast<int>(sizeof(xcb_atom_t));
    if (std::find(atoms, atomsEnd, request->atom) == atomsEnd)
        return std::nullopt;

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request->atom;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The answer is a property on the window. A window manager answers within a few
    // milliseconds; one that offers the request and never answers (fluxbox) must not hold up
    // the first frame for long, so past the deadline the window is fitted once the frame shows.
    const QDeadlineTimer deadline(40);
    do {
        const auto answer = Owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, extents->atom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (answer && answer->format == 32 && xcb_get_property_value_length(answer.get()) == 16) {
            const auto* sides =
                static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
            // left, right, top, bottom
            return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                            static_cast<int>(sides[1]), static_cast<int>(sides[3]));
        }
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

// Screen readers announce a window by its role: a form is a frame, not a plain panel.
QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object)
{
    auto* form = qobject_cast<TForm*>(object);
    return form && form->isWindow() ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

// How wide a label may grow before it comes closer than a small gap to the nearest control to
// its right on the same row; the whole width of the form where there is none.
int RoomBeside(const QWidget& label, const QList<QWidget*>& controls)
{
    constexpr int Gap = 2;
    const QRect bounds = label.geometry();
    int room = label.parentWidget()->width() - bounds.left();
    for (const QWidget* control : controls) {
        const QRect other = control->geometry();
        if (control != &label && other.left() >= bounds.left() && other.top() <= bounds.bottom() &&
            bounds.top() <= other.bottom())
            room = std::min(room, other.left() - Gap - bounds.left());
    }
    return room;
}

} // namespace

TForm::TForm(TComponent* owner) : QWidget(nullptr), TComponent(owner)
{
    static const bool accessibleAsFrame = (QAccessible::installFactory(FormAccessible), true);
    Q_UNUSED(accessibleAsFrame);
}

void TForm::Loaded()
{
    designed_.setSize(size());
    if (!CompositorPlacesWindows())
        move(designed_.topLeft());

    // Scrolling starts where the window is smaller than the designed controls: a label that a
    // fallback font makes a pixel or two taller does not count.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QRect extent;
    for (const QWidget* control : controls)
        extent |= control->geometry();
    controlsExtent_ = QSize(extent.right() + 1, extent.bottom() + 1);
    for (TLabel* label : findChildren<TLabel*>(Qt::FindDirectChildrenOnly))
        label->AdjustBounds(RoomBeside(*label, controls));
}

void TForm::EndReading()
{
    // The desktop's font is the application's again. Set back this way, the toolkit counts it
    // as set by the program: a later change of the desktop's font no longer reaches windows
    // that show the application font (ours all name their own).
    if (desktopFont_) {
        QGuiApplication::setFont(*desktopFont_);
        desktopFont_.reset();
    }
    loading_ = false;
}

QSize TForm::ClientSizeWithin(QSize frame) const
{
    // The designed outer size, unless the frame would leave the controls less room than they
    // were laid out in: then the window grows rather than open with its controls cut off.
    return (designed_.size() - frame).expandedTo(controlsExtent_);
}

void TForm::setVisible(bool visible)
{
    // Where the window manager tells its frame beforehand, the window maps once, at its final
    // size; elsewhere it is fitted when the frame first shows.
    if (visible && !fitted_ && isWindow() && !isVisible()) {
        if (const std::optional<QMargins> extents = FrameExtentsBeforeMapping(*this)) {
            // The window manager counts in device pixels, the toolkit in scaled ones. The native
            // window exists now, so positions are the client area's.
            const QMarginsF frame = QMarginsF(*extents) / devicePixelRatioF();
            fitted_ = true;
            resize(ClientSizeWithin(QSize(qRound(frame.left() + frame.right()),
                                          qRound(frame.top() + frame.bottom()))));
            move(designed_.topLeft() + QPoint(qRound(frame.left()), qRound(frame.top())));
        }
        mappedSize_ = size();
    }
    QWidget::setVisible(visible);
    // A toolkit that draws the frame itself (Wayland) knows it now, before the first frame.
    FitFrameOnceShown();
}

void TForm::changeEvent(QEvent* event)
{
    // While the definition is read, the form's font is the application's: an edit field lays
    // out its empty text once with the application font before it takes the form's, and the
    // desktop's font would be loaded for that alone (11.8 M instructions at start-up).
    if (loading_ && event->type() == QEvent::FontChange) {
        if (!desktopFont_)
            desktopFont_ = QGuiApplication::font();
        QGuiApplication::setFont(font());
    }
    QWidget::changeEvent(event);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (scroller_)
        scroller_->resize(size());
    ScrollIfTooSmall();
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A size given before the window was first shown is only looked at now that it shows.
    ScrollIfTooSmall();
}

void TForm::ScrollIfTooSmall()
{
    // Only a window that shows can show its scroll area: one built while the window is still
    // hidden would stay hidden with it.
    if (!scroller_ && !loading_ && isVisible() &&
        (width() < controlsExtent_.width() || height() < controlsExtent_.height()))
        ScrollTheControls();
}

void TForm::ScrollTheControls()
{
    // Made smaller than its controls, the form moves them onto a canvas inside a scroll area, so
    // scroll bars appear. Moving rebuilds the tab chain and takes the focus away: both are noted
    // first and given back.
    QList<QWidget*> tabOrder;
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain())
        tabOrder << widget;
    QWidget* const focused = focusWidget();
    auto* canvas = new QWidget;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool shown = !control->isHidden();
        control->setParent(canvas);
        control->setVisible(shown);
    }
    canvas->resize(controlsExtent_);

    // Sized by hand rather than by a layout, which would make the window grow to fit it.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidget(canvas);
    scroller_->resize(size());
    scroller_->show();
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::Move:
    case QEvent::Resize:
        FitFrameOnceShown();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::FitFrameOnceShown()
{
    // The frame is only known once the window manager or the toolkit has decorated the window:
    // wait for the first geometry change that shows one.
    if (fitted_ || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == QSize(0, 0))
        return;
    fitted_ = true;
    // A window manager that sized the window itself (a tiling one) has the last word; asked
    // for another size, it may refuse without saying so, and the toolkit would then paint only
    // the part it asked for.
    if (size() != mappedSize_)
        return;
    // The toolkit sizes the client area; the definition gives the outer rectangle.
    resize(ClientSizeWithin(frame));
    if (!CompositorPlacesWindows())
        move(designed_.topLeft());
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Outside the edit fields a plain letter presses the button it is the mnemonic of, as
    // Alt and the letter do anywhere.
    const bool plain = (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plain && qobject_cast<QAbstractButton*>(focusWidget()) && !event->text().isEmpty()) {
        const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
        for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(this) && button->isEnabled() &&
                QKeySequence::mnemonic(button->text()) == wanted) {
                button->animateClick();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closing the main window ends the program; nothing asks for confirmation.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}
