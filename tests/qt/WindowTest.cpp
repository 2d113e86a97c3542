// The window as Qt shows it: its geometry and fonts, the scroll area, screen readers.

#include "ErrorRecorder.h"
#include "QtAccess.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window as a person meets it: shown, active, errors recorded instead of shown.
class Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }

    ErrorRecorder errors;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
    QWidget* window = WidgetOf(*form);
};

TEST_F(Window, OpensAtItsDesignedPlaceAndSize)
{
    EXPECT_EQ(window->windowTitle(), "Pombrix");
    // No window manager here, so the frame is the offscreen platform's own.
    EXPECT_EQ(window->frameGeometry(), QRect(200, 108, 218, 367));
    EXPECT_EQ(window->font().pixelSize(), 11);
    EXPECT_TRUE(WidgetOf(*form->Label4)->font().bold());
    EXPECT_EQ(WidgetOf(*form->Label4)->font().pixelSize(), 16);
    const auto* button = WidgetOf<QPushButton>(*form->BitBtn1);
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
    EXPECT_FALSE(button->icon().isNull());
    for (const TControl* control : form->Controls()) {
        const TRect& bounds = control->BoundsRect();
        EXPECT_EQ(WidgetOf(*control)->geometry(),
                  QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height))
            << control->Name();
    }
}

TEST(FormFont, IsTheFieldsButLeavesTheDesktopFontAsItWas)
{
    const QFont desktop = QGuiApplication::font();
    const TForm1 form(nullptr);
    // The form lends its font to the application only while it is built.
    EXPECT_EQ(QGuiApplication::font(), desktop);
    EXPECT_EQ(WidgetOf(*form.Min)->font(), WidgetOf(form)->font());
    EXPECT_EQ(WidgetOf(*form.Lgd)->font(), WidgetOf(form)->font());
}

TEST_F(Window, ScrollBarsAppearWhenSmallerThanTheControls)
{
    // At its designed size the window needs no scroll area at all, nor inside the frames
    // desktops draw: openbox's, and the toolkit's own on Wayland.
    for (const QSize client : {QSize(218, 367), QSize(216, 342), QSize(212, 334)}) {
        window->resize(client);
        QApplication::processEvents();
        EXPECT_EQ(window->findChild<QScrollArea*>(), nullptr)
            << client.width() << "x" << client.height();
    }
    WidgetOf(*form->Sek)->setFocus(Qt::TabFocusReason);
    window->resize(120, 150);
    QApplication::processEvents();
    auto* scroller = window->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    // The focus and the tab order survive the move into it.
    EXPECT_EQ(Focused(), WidgetOf(*form->Sek));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), WidgetOf(*form->Lgd));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), ItemOf(*form->MS, 0));
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), ItemOf(*form->U, 0));
}

// Sized smaller than its controls before it is first shown, as a window manager's frame can
// leave it: the window still shows every control, whether it is fitted to its designed size
// when it shows or held small, then behind scroll bars.
class SmallWindow : public ::testing::TestWithParam<bool>
{
};

TEST_P(SmallWindow, ShowsEveryControlFromItsFirstShow)
{
    const bool heldSmall = GetParam();
    TForm1 form(nullptr);
    QWidget* window = WidgetOf(form);
    if (heldSmall)
        window->setMaximumSize(200, 320);
    window->resize(200, 320);
    form.Show();
    QApplication::processEvents();
    for (const TControl* control :
         {static_cast<TControl*>(form.MS), static_cast<TControl*>(form.Min),
          static_cast<TControl*>(form.Label5), static_cast<TControl*>(form.BitBtn1)})
        EXPECT_TRUE(WidgetOf(*control)->isVisible()) << control->Name();
    const auto* scroller = window->findChild<QScrollArea*>();
    const auto scrolls = [scroller] {
        return scroller && scroller->isVisible() && scroller->verticalScrollBar()->isVisible();
    };
    if (heldSmall)
        EXPECT_TRUE(QTest::qWaitFor(scrolls));
    else
        EXPECT_FALSE(scrolls()) << window->width() << "x" << window->height();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallWindow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HeldSmall" : "Fitted"; });

TEST_F(Window, ScreenReadersNameEveryInput)
{
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(WidgetOf(*form->Min)), "Min");
    EXPECT_EQ(name(WidgetOf(*form->Sek)), "Sec");
    EXPECT_EQ(name(WidgetOf(*form->Lgd)), "Filesize");
    EXPECT_EQ(name(WidgetOf(*form->MS)), "Channels");
    EXPECT_EQ(name(WidgetOf(*form->U)), "Resolution");
    EXPECT_EQ(name(WidgetOf(*form->Smpl)), "Sample rate");
    EXPECT_EQ(name(ItemOf(*form->MS, 1)), "Stereo");
    EXPECT_EQ(name(WidgetOf(*form->BitBtn1)), "Close");
    // The result is read with its unit; the window is announced as a window (AT-SPI "frame").
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(WidgetOf(*form->Lgd))->text(QAccessible::Description),
        "kB");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
}

} // namespace
