// The error box as Qt shows it, and what the desktop learns of the application.

#include "Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs ShowException and hands the box it opens to inspect, then presses its button. A box that
// does not come up as the modal window within ten seconds fails the test and is closed.
int ShowAndInspect(const Exception& error, const std::function<void(QMessageBox&)>& inspect)
{
    int boxes = 0;
    QTimer poll;
    const QDeadlineTimer deadline(10'000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            inspect(*box);
            box->button(QMessageBox::Ok)->click();
        } else if (deadline.hasExpired()) {
            ADD_FAILURE() << "no error box became the modal window";
            poll.stop();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window))
                    box->reject();
        }
    });
    poll.start(10);
    Application->ShowException(error);
    return boxes;
}

TEST(ErrorBox, ShowsThePlainMessageWithAPeriodUnderTheTitle)
{
    const EConvertError error("'<b>1</b>' is not a valid integer value");
    const int boxes = ShowAndInspect(error, [](QMessageBox& box) {
        EXPECT_EQ(box.text(), "'<b>1</b>' is not a valid integer value.");
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.windowTitle().toStdString(), Application->Title());
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    });
    EXPECT_EQ(boxes, 1);
}

TEST(ErrorBox, FitsOnTheScreenForTheLongestFieldText)
{
    const EConvertError error("'" + std::string(32767, '9') + "' is not a valid integer value");
    ShowAndInspect(error, [](QMessageBox& box) {
        const QRect screen = box.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.width() << "x" << box.height();
        EXPECT_TRUE(box.button(QMessageBox::Ok)->isVisible());
    });
}

TEST(ErrorBox, OpensOverTheActiveWindowAsItsDialog)
{
    QWidget window;
    window.setGeometry(40, 60, 300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    ShowAndInspect(EConvertError("'x' is not a valid integer value"), [&](QMessageBox& box) {
        EXPECT_EQ(box.parentWidget(), &window);
        EXPECT_EQ(box.windowType(), Qt::Dialog);
        EXPECT_FALSE(box.windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_LE((box.geometry().center() - window.geometry().center()).manhattanLength(), 2);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

TEST(ErrorBox, AbortIsNeverShown)
{
    EXPECT_EQ(ShowAndInspect(EAbort("quiet"), [](QMessageBox&) {}), 0);
}

// Wayland desktops find the window's name and icon through the desktop entry the
// application names, so it must be the one we install.
TEST(DesktopEntry, IsTheOneInstalled)
{
    const QString entry = QStringLiteral(POMBRIX_DATA_DIR "/") +
                          QGuiApplication::desktopFileName() + QStringLiteral(".desktop");
    EXPECT_TRUE(QFileInfo::exists(entry)) << entry.toStdString();
}

} // namespace
