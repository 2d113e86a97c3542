#include "Application.h"

#include "Forms.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <exception>

TApplication* Application = nullptr;

namespace {

AnsiString ProgramPath()
{
    // The running executable itself, as the title must come from its file name.
    const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return path.isEmpty() ? AnsiString("pombrix") : path.toStdString();
}

} // namespace

AnsiString TitleFromExeName(const AnsiString& path)
{
    QString name = QString::fromStdString(path);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.left(name.indexOf(QLatin1Char('.')));
    return (name.left(1) + name.mid(1).toLower()).toStdString();
}

TApplication::TApplication() : TComponent(nullptr), programPath_(ProgramPath())
{
    argv_[0] = programPath_.data();
    toolkit_ = std::make_unique<QApplication>(argc_, argv_);
    // Only closing the main form ends the program, never an error box going away.
    QApplication::setQuitOnLastWindowClosed(false);
    title_ = TitleFromExeName(programPath_);
    Application = this;
}

TApplication::~TApplication()
{
    // The windows go before the toolkit they live in.
    DestroyComponents();
    Application = nullptr;
}

void TApplication::FormCreated(TForm* form)
{
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->show();
    mainForm_->activateWindow();
    QApplication::exec();
}

void TApplication::Terminate()
{
    QApplication::quit();
}

void TApplication::HandleException(TObject* sender, const Exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (OnException)
        OnException(sender, error);
    else
        ShowException(error);
}

void TApplication::ShowException(const Exception& error)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QPointer<QWidget> active = QApplication::activeWindow();

    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                    QString::fromStdString(error.Message() + "."), QMessageBox::Ok);
    // The message quotes what the user typed: never let it be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();

    if (active)
        active->activateWindow();
}

void DispatchEvent(const TNotifyEvent& handler, TObject* sender) noexcept
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const Exception& error) {
        // Without an application there is nowhere to report it.
        if (!Application)
            std::terminate();
        Application->HandleException(sender, error);
    }
}
