// The start-up reference: the calculator window written by hand on plain Qt Widgets, nothing of
// our layer in it. Same controls, texts, fonts, geometry, icon and close glyph as Pombrix, built
// the plain way: the form font set before any control exists, fixed geometry, no scroll area,
// no property system. Whatever Pombrix spends beyond this to its first frame is the layer's.
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <initializer_list>

namespace {

// The design gives the outer rectangle, frame included; the frame is known only once the window
// manager has decorated the window, so the client area is fitted to it then, once.
class Window : public QWidget
{
public:
    bool event(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!fitted_ && isVisible() &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)) {
            const QSize frame = frameGeometry().size() - size();
            if (frame != QSize(0, 0)) {
                fitted_ = true;
                resize(Designed.size() - frame);
                move(Designed.topLeft());
            }
        }
        return QWidget::event(event);
    }

    static constexpr QRect Designed{200, 108, 218, 367};

private:
    bool fitted_ = false;
};

// A label fitted to its text, so a wider fallback font is never clipped.
QLabel* AddLabel(QWidget* window, const QString& text, QPoint at, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, window);
    label->move(at);
    label->resize(label->sizeHint());
    label->setBuddy(buddy);
    return label;
}

// One column of radio buttons, each centred in an equal share of the group's contents, the
// first one selected and the only one a tab stop.
void AddRadioGroup(QWidget* window, const QString& title, const QRect& geometry,
                   std::initializer_list<QString> items)
{
    auto* group = new QGroupBox(title, window);
    group->setGeometry(geometry);
    // The group's contents margins are the style's contents rectangle for its title.
    const QRect area = group->contentsRect();
    const auto count = static_cast<int>(items.size());
    const int share = area.height() / count;
    const int left = area.left() + group->fontMetrics().averageCharWidth();
    int i = 0;
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, group);
        const int height = std::min(button->sizeHint().height(), share);
        button->setGeometry(left, area.top() + i * share + (share - height) / 2,
                            area.right() + 1 - left, height);
        if (i == 0)
            button->setChecked(true);
        else
            button->setFocusPolicy(Qt::ClickFocus);
        ++i;
    }
}

QLineEdit* AddEdit(QWidget* window, const QRect& geometry)
{
    auto* edit = new QLineEdit(window);
    edit->setGeometry(geometry);
    return edit;
}

// Qt's own close glyph, as the window shows it; asking the style would first search the
// desktop's icon themes.
QIcon CloseGlyph(const QWidget& button)
{
    const QString images =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-close-%1.png");
    QIcon glyph(images.arg(16));
    if (glyph.isNull())
        return button.style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, &button);
    glyph.addFile(images.arg(32));
    return glyph;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pombrix.png")));
    // The form font as the application's: the only window uses it throughout.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    Window window;
    window.setWindowTitle(QStringLiteral("Pombrix"));
    window.resize(Window::Designed.size());
    window.move(Window::Designed.topLeft());

    // Created in tab order.
    AddRadioGroup(&window, QStringLiteral("Channels"), {16, 40, 81, 73},
                  {QStringLiteral("Mono"), QStringLiteral("Stereo")});
    AddRadioGroup(&window, QStringLiteral("Resolution"), {16, 112, 81, 81},
                  {QStringLiteral("8 bits"), QStringLiteral("16 bits")});
    AddRadioGroup(&window, QStringLiteral("Sample rate"), {112, 40, 81, 153},
                  {QStringLiteral("8 kHz"), QStringLiteral("11 kHz"), QStringLiteral("22 kHz"),
                   QStringLiteral("44.1 kHz")});
    QLineEdit* minutes = AddEdit(&window, {80, 200, 49, 21});
    QLineEdit* seconds = AddEdit(&window, {80, 224, 49, 21});
    QLineEdit* size = AddEdit(&window, {56, 256, 97, 21});
    auto* close = new QPushButton(QStringLiteral("&Close"), &window);
    close->setGeometry(64, 288, 81, 25);
    close->setIcon(CloseGlyph(*close));
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    AddLabel(&window, QStringLiteral("Min"), {56, 208}, minutes);
    AddLabel(&window, QStringLiteral("Sec"), {56, 232}, seconds);
    AddLabel(&window, QStringLiteral("Filesize"), {16, 264}, size);
    auto* title = new QLabel(QStringLiteral("Check Wavfile sizes"), &window);
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    title->move(24, 8);
    title->resize(title->sizeHint());
    AddLabel(&window, QStringLiteral("© 2026 Pombrix"), {40, 320});
    AddLabel(&window, QStringLiteral("kB"), {160, 264});

    window.show();
    window.activateWindow();
    return QApplication::exec();
}
