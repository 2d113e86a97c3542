#include "Forms.h"

#include "Application.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollArea>
#include <QVBoxLayout>

TForm::TForm(TComponent* owner) : QWidget(nullptr), TComponent(owner) {}

void TForm::Loaded()
{
    designed_.setSize(size());
    move(designed_.topLeft());

    for (TLabel* label : findChildren<TLabel*>(Qt::FindDirectChildrenOnly))
        label->AdjustBounds();

    // The designed controls move onto a canvas inside a scroll area, so scroll bars appear
    // when the window is made smaller than they need. Moving rebuilds the tab order from the
    // creation order, so the definition's order is noted first and given back afterwards.
    QList<QWidget*> tabOrder;
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain())
        tabOrder << widget;
    auto* canvas = new QWidget;
    QRect extent;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent |= control->geometry();
        control->setParent(canvas);
    }
    canvas->resize(extent.right() + 1, extent.bottom() + 1);

    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(canvas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::Move:
    case QEvent::Resize:
        FitFrameToDesign();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::FitFrameToDesign()
{
    // The toolkit sizes the client area; the definition gives the outer rectangle. The frame
    // is only known once the window manager has decorated the window, so this waits for the
    // first geometry change that shows one, and then fits once.
    if (fitted_ || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == QSize(0, 0))
        return;
    fitted_ = true;
    resize(designed_.size() - frame);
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
