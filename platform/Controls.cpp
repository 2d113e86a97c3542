#include "Controls.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

// Qt's own close glyph, in the button's text colour so it keeps its contrast on light and dark
// themes alike: only its shape is taken. Read straight from the built-in images: asking the
// style would first search the desktop's icon themes.
QIcon CloseGlyph(const QWidget& button)
{
    const QColor ink = button.palette().color(QPalette::ButtonText);
    QIcon glyph;
    for (const QString& size : {QStringLiteral("16"), QStringLiteral("32")}) {
        QImage shape =
            ReadPng(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-close-") +
                size + QStringLiteral(".png"))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (shape.isNull())
            continue;
        QPainter painter(&shape);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shape.rect(), ink);
        painter.end();
        glyph.addPixmap(QPixmap::fromImage(std::move(shape)));
    }
    if (glyph.isNull())
        return button.style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, &button);
    return glyph;
}

// A number as QPixmap writes it into its cache keys: the hex digits of its bytes in memory
// order, the low digit of each byte first.
template <typename Number> QString CacheKeyDigits(Number number)
{
    static constexpr char16_t digits[] = u"0123456789abcdef";
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&number);
    for (std::size_t i = 0; i < sizeof number; ++i) {
        text += QChar(digits[bytes[i] & 0xf]);
        text += QChar(digits[bytes[i] >> 4]);
    }
    return text;
}

// The family the toolkit would draw a font in whose one family the desktop lacks: fontconfig's
// best match for it. The toolkit's fallback search gets there too, but it sorts every
// installed font and checks each family against its own list, twice the work. Only a plain
// request is matched here, with the pattern the toolkit sorts by; a style hint, fixed pitch,
// a slant or substitutes of the toolkit's own change its search, so such fonts, and any match
// the toolkit does not know, keep their family and go through its search as before.
QString FamilyToDraw(const QFont& font)
{
    const QString family = font.families().value(0);
    if (font.families().size() != 1 || font.styleHint() != QFont::AnyStyle || font.fixedPitch() ||
        font.style() != QFont::StyleNormal || !QFont::substitutes(family).isEmpty())
        return family;
    static QHash<QString, QString> known;
    if (const auto found = known.constFind(family); found != known.cend())
        return *found;
    QString toDraw = family;
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        // The family, upright, in the user's language.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPattern* defaults = FcPatternCreate();
        FcDefaultSubstitute(defaults);
        FcChar8* language = nullptr;
        if (FcPatternGetString(defaults, FC_LANG, 0, &language) == FcResultMatch)
            FcPatternAddString(pattern, FC_LANG, language);
        FcPatternDestroy(defaults);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
                const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(name));
                if (installed.contains(matched, Qt::CaseInsensitive))
                    toDraw = matched;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    known.insert(family, toDraw);
    return toDraw;
}

} // namespace

QImage ReadPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString CacheBuiltInPixmap(const QString& path)
{
    QImage image = ReadPng(path);
    if (image.isNull())
        return {};
    // QPixmap(path) files what it reads under its path, time, size and pixmap type (0, not a
    // bitmap). Should a Qt release file it otherwise, it just reads the image itself again.
    const QFileInfo file(path);
    const QString key = QStringLiteral("qt_pixmap") + file.absoluteFilePath() +
                        CacheKeyDigits(static_cast<uint>(file.lastModified().toSecsSinceEpoch())) +
                        CacheKeyDigits(static_cast<quint64>(file.size())) + CacheKeyDigits(0u);
    QPixmapCache::insert(key, QPixmap::fromImage(std::move(image)));
    return key;
}

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents()
{
    // Each component takes itself off the list as it goes.
    while (!components_.empty())
        delete components_.back();
}

void ApplyFontHeight(QWidget& widget, int pixelHeight)
{
    QFont font = widget.font();
    // Only a family the definition names; one inherited from the desktop stays the desktop's.
    if (font.resolveMask() & QFont::FamiliesResolved) {
        if (const QString family = FamilyToDraw(font); family != font.families().value(0))
            font.setFamilies({family});
    }
    font.setPixelSize(pixelHeight);
    widget.setFont(font);
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::AdjustBounds(int maxWidth)
{
    resize(sizeHint());
    // Condensed down to four fifths of its width at the most: narrower is hard to read.
    for (int stretch = QFont::Unstretched - 5; width() > maxWidth && stretch >= 80; stretch -= 5) {
        QFont narrower = font();
        narrower.setStretch(stretch);
        setFont(narrower);
        resize(sizeHint());
    }
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // textChanged comes for user edits and for setText alike, and only when the text differs.
    connect(this, &QLineEdit::textChanged, this, [this] { DispatchEvent(OnChange, this); });
}

void TEdit::SetText(const AnsiString& text)
{
    const QString newText = QString::fromStdString(text);
    if (newText != this->text())
        setText(newText);
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent)
{
    // Fusion paints every group's frame from a built-in image that it reads with QPixmap(path),
    // which loads every image plugin to guess the format of a PNG; read by format, it is found
    // in the cache instead. Once: should the cache drop it, Fusion reads it itself again.
    static const bool frameCached =
        style()->name() == u"fusion" &&
        !CacheBuiltInPixmap(
             QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"))
             .isEmpty();
    Q_UNUSED(frameCached);
    connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // The old item reports its unchecking too; only the new selection counts.
        if (checked) {
            UpdateTabStops();
            DispatchEvent(OnClick, this);
        }
    });
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (const QRadioButton* button : buttons_)
        items << button->text();
    return items;
}

void TRadioGroup::SetItems(const QStringList& items)
{
    const int selected = ItemIndex() >= 0 ? ItemIndex() : pendingIndex_;
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->installEventFilter(this);
        group_.addButton(button, i);
        buttons_.push_back(button);
        if (isVisible())
            button->show();
    }
    // Rebuilding the items is no change of selection by anyone: it raises no event.
    {
        const QSignalBlocker blocker(group_);
        if (selected >= 0 && selected < items.size())
            buttons_[static_cast<std::size_t>(selected)]->setChecked(true);
    }
    pendingIndex_ = -1;
    UpdateTabStops();
    ArrangeButtons();
}

int TRadioGroup::ItemIndex() const
{
    return group_.checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (buttons_.empty()) {
        // A definition may give the selection before the items.
        pendingIndex_ = index;
        return;
    }
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        Button(index)->setChecked(true);
        return;
    }
    group_.setExclusive(false);
    if (QAbstractButton* checked = group_.checkedButton())
        checked->setChecked(false);
    group_.setExclusive(true);
}

void TRadioGroup::UpdateTabStops()
{
    // Only the selected item is a tab stop; the others still take a click.
    const int selected = ItemIndex();
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFocusPolicy(static_cast<int>(i) == selected ? Qt::StrongFocus
                                                                    : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            MoveFocus(-1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            MoveFocus(+1);
            return true;
        default:
            break;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void TRadioGroup::MoveFocus(int step)
{
    const auto count = static_cast<int>(buttons_.size());
    const auto focused = std::find(buttons_.begin(), buttons_.end(), focusWidget());
    const int from = focused != buttons_.end() ? static_cast<int>(focused - buttons_.begin())
                                               : std::max(ItemIndex(), 0);
    QRadioButton* next = Button((from + step + count) % count);
    // The focus carries the selection with it, as radio buttons do on every desktop.
    next->setChecked(true);
    next->setFocus(Qt::OtherFocusReason);
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    if (buttons_.empty())
        return;
    // One column, each item centred in an equal share of the space below the title.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect area =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const auto count = static_cast<int>(buttons_.size());
    const int share = area.height() / count;
    // Indented by a character, less where a wide font needs the room for the longest item.
    int widest = 0;
    for (const QRadioButton* button : buttons_)
        widest = std::max(widest, button->sizeHint().width());
    const int left =
        area.left() + std::clamp(area.width() - widest, 0, fontMetrics().averageCharWidth());
    for (int i = 0; i < count; ++i) {
        QRadioButton* button = Button(i);
        const int height = std::min(button->sizeHint().height(), share);
        button->setGeometry(left, area.top() + i * share + (share - height) / 2,
                            area.right() + 1 - left, height);
    }
}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (kind_ == bkClose)
            window()->close();
    });
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    kind_ = kind;
    if (kind_ == bkClose) {
        setText(tr("&Close"));
        setIcon(CloseGlyph(*this));
    }
}

void TBitBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // A new theme brings a new text colour: the glyph follows it.
    if (kind_ == bkClose &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        setIcon(CloseGlyph(*this));
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
