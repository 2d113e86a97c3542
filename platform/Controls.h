#pragma once

// The controls the window is built from: thin Qt subclasses that speak the window code's
// vocabulary (Text, ItemIndex, OnChange, OnClick) and raise every event through DispatchEvent.

#include "SysUtils.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <functional>
#include <vector>

class TObject
{
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Owns the components created with it as owner and destroys them, newest first, with itself.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }

protected:
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Runs an event handler. The one place where an Exception leaving a handler is caught, so
// none ever unwinds through the toolkit; it goes to Application->HandleException. Anything
// that is not an Exception is a bug and ends the program.
void DispatchEvent(const TNotifyEvent& handler, TObject* sender) noexcept;

// Font heights are pixel heights, so the layout keeps its proportions at any logical DPI. A
// family the definition names and the desktop lacks gives way to the one it would be drawn
// with anyway.
void ApplyFontHeight(QWidget& widget, int pixelHeight);

// Reads a PNG by its format alone: a reader left to guess the format loads every image plugin
// first. A null image if it cannot be read.
QImage ReadPng(const QString& path);

// Reads one of the toolkit's built-in PNG images by format and files it in the pixmap cache
// where QPixmap(path) looks first. Returns the key it used, or an empty string if the image
// cannot be read.
QString CacheBuiltInPixmap(const QString& path);

class TLabel : public QLabel, public TObject
{
    Q_OBJECT
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)

public:
    explicit TLabel(QWidget* parent = nullptr);

    int FontHeight() const { return font().pixelSize(); }
    void SetFontHeight(int pixelHeight) { ApplyFontHeight(*this, pixelHeight); }

    // Fits the label to its text, so a wider fallback font is never clipped. A text wider than
    // maxWidth is set narrower instead, so the label keeps clear of what stands beside it.
    void AdjustBounds(int maxWidth);
};

class TEdit : public QLineEdit, public TObject
{
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    AnsiString Text() const { return text().toStdString(); }
    // Does nothing for an equal text; otherwise OnChange runs before this returns.
    void SetText(const AnsiString& text);

    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

    // After every change of the text, by the user or by SetText.
    TNotifyEvent OnChange;
};

// A titled group of radio buttons, at most one of them selected. Only the selected item is a
// tab stop; the arrow keys move among the items and wrap.
class TRadioGroup : public QGroupBox, public TObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& items);

    // The selected item's index, or -1 while none is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);

    QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    // Once per change of selection, after the selection has changed.
    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTabStops();
    void MoveFocus(int step);
    void ArrangeButtons();

    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
    int pendingIndex_ = -1;
};

class TBitBtn : public QPushButton, public TObject
{
    Q_OBJECT
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE SetKind)

public:
    enum TBitBtnKind
    {
        bkCustom,
        bkClose
    };
    Q_ENUM(TBitBtnKind)

    explicit TBitBtn(QWidget* parent = nullptr);

    TBitBtnKind Kind() const { return kind_; }
    // bkClose supplies the caption "&Close" and the close glyph, and closes the window.
    void SetKind(TBitBtnKind kind);

protected:
    void changeEvent(QEvent* event) override;
    // Enter presses the button while it has the focus, as Space does; it is never a default.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TBitBtnKind kind_ = bkCustom;
};
