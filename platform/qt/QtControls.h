#pragma once

// The controls' peers on Qt Widgets. Each is the widget itself: it reports what the user does
// to its control object and leaves the rules to it.

#include "Controls.h"
#include "Peers.h"
#include "qt/Fonts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

// What every control's widget does alike.
template <class Widget, class Peer> class QtControl : public Widget, public Peer
{
public:
    explicit QtControl(QWidget* parent) : Widget(parent) {}

    void SetBounds(const TRect& bounds) override
    {
        this->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    }
    void SetFont(const TFont& font) override { ApplyFont(*this, font); }
    void SetAccessibleDescription(const AnsiString& description) override
    {
        this->setAccessibleDescription(QString::fromStdString(description));
    }
    void SetFocus() override { this->setFocus(Qt::OtherFocusReason); }
    bool Focused() const override { return this->hasFocus(); }
    void* Handle() const override { return static_cast<QWidget*>(const_cast<QtControl*>(this)); }
};

class QtLabel : public QtControl<QLabel, TLabelPeer>
{
public:
    explicit QtLabel(QWidget* parent) : QtControl(parent) {}

    void SetCaption(const AnsiString& caption) override;
    void SetFocusControl(TControlPeer* control) override;
    TSize TextSize() const override;
    void SetStretch(int percent) override;
};

class QtEdit : public QtControl<QLineEdit, TEditPeer>
{
public:
    QtEdit(TEdit& edit, QWidget* parent);

    void SetText(const AnsiString& text) override;
    AnsiString Text() const override;
    void SetReadOnly(bool readOnly) override { setReadOnly(readOnly); }
};

// A titled group of radio buttons. Only the selected item is a tab stop; the arrow keys move
// among the items, wrap, and select the item they land on.
class QtRadioGroup : public QtControl<QGroupBox, TRadioGroupPeer>
{
public:
    QtRadioGroup(TRadioGroup& group, QWidget* parent);

    void SetFocus() override;
    void SetCaption(const AnsiString& caption) override;
    void SetItems(const std::vector<AnsiString>& items) override;
    void SetItemIndex(int index) override;

    QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTabStops();
    void MoveFocus(int step);
    void ArrangeButtons();

    TRadioGroup& group_;
    QButtonGroup buttonGroup_;
    std::vector<QRadioButton*> buttons_;
};

// Enter presses the button while it has the focus, as Space does; it is never a default button.
class QtButton : public QtControl<QPushButton, TButtonPeer>
{
public:
    QtButton(TBitBtn& button, QWidget* parent);

    void SetCaption(const AnsiString& caption) override;
    void SetCloseGlyph(bool shown) override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool closeGlyph_ = false;
};
