#pragma once

// The window base: builds itself from a form definition and adds the desktop conventions the
// controls cannot provide on their own.

#include "Controls.h"

#include <QWidget>

#include <optional>

class QScrollArea;

class TForm : public QWidget, public TComponent
{
    Q_OBJECT
    // The definition's outer rectangle: position and size include the window frame.
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)

public:
    explicit TForm(TComponent* owner);

    int Left() const { return designed_.x(); }
    void SetLeft(int left) { designed_.moveLeft(left); }
    int Top() const { return designed_.y(); }
    void SetTop(int top) { designed_.moveTop(top); }
    int FontHeight() const { return font().pixelSize(); }
    void SetFontHeight(int pixelHeight) { ApplyFontHeight(*this, pixelHeight); }

protected:
    // Builds the controls from a uic-generated definition. Handlers are bound only after
    // this returns, so nothing the definition sets raises an event.
    template <class Definition> void ReadDefinition(Definition& definition)
    {
        const DefinitionReading reading(*this);
        definition.setupUi(this);
        Loaded();
    }

    void setVisible(bool visible) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Marks the form as being read, and gives the desktop's font back to the application
    // however the reading ends.
    class DefinitionReading
    {
    public:
        explicit DefinitionReading(TForm& form) : form_(form) { form_.loading_ = true; }
        ~DefinitionReading() { form_.EndReading(); }
        DefinitionReading(const DefinitionReading&) = delete;
        DefinitionReading& operator=(const DefinitionReading&) = delete;

    private:
        TForm& form_;
    };

    void Loaded();
    void EndReading();
    QSize ClientSizeWithin(QSize frame) const;
    void FitFrameOnceShown();
    void ScrollIfTooSmall();
    void ScrollTheControls();

    QRect designed_;
    QSize controlsExtent_;
    // The client size the window had when it was mapped.
    QSize mappedSize_;
    bool fitted_ = false;
    // Made once the window is smaller than its controls.
    QScrollArea* scroller_ = nullptr;
    bool loading_ = false;
    // The desktop's default font, set aside while the definition is read.
    std::optional<QFont> desktopFont_;
};
