#include "Application.h"

#include "Forms.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSocketNotifier>

#include <exception>

TApplication* Application = nullptr;

namespace {

AnsiString ProgramPath()
{
    // The running executable itself, as the title must come from its file name.
    const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return path.isEmpty() ? AnsiString("pombrix") : path.toStdString();
}

constexpr qsizetype ErrorBoxKeeps = 40; // characters kept at each end of a long message

} // namespace

AnsiString ErrorBoxText(const AnsiString& message)
{
    QString text = QString::fromStdString(message);
    if (text.size() > 2 * ErrorBoxKeeps) {
        // Cut between characters, never inside a surrogate pair.
        qsizetype head = ErrorBoxKeeps;
        qsizetype tail = ErrorBoxKeeps;
        if (text.at(head - 1).isHighSurrogate())
            --head;
        if (text.at(text.size() - tail).isLowSurrogate())
            --tail;
        text = text.left(head) + QChar(0x2026) + text.right(tail);
    }
    return (text + QLatin1Char('.')).toStdString();
}

AnsiString TitleFromExeName(const AnsiString& path)
{
    QString name = QString::fromStdString(path);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.left(name.indexOf(QLatin1Char('.')));
    // The first character in capitals, so a lower-case file name still reads as a name.
    return (name.left(1).toUpper() + name.mid(1).toLower()).toStdString();
}

TApplication::TApplication() : TComponent(nullptr), programPath_(ProgramPath())
{
    // Named before any window exists: the first one created names the application to the
    // desktop.
    SetTitle(TitleFromExeName(programPath_));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pombrix.Pombrix"));
    argv_[0] = programPath_.data();
    toolkit_ = std::make_unique<QApplication>(argc_, argv_);
    // Only closing the main form ends the program, never an error box going away.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QString path = QStringLiteral(":/MAINICON"); QFile::exists(path))
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ReadPng(path))));
    WatchTerminationSignals();
    Application = this;
}

TApplication::~TApplication()
{
    // The windows go before the toolkit they live in.
    DestroyComponents();
    signalNotifier_.reset();
    Application = nullptr;
}

void TApplication::SetTitle(const AnsiString& title)
{
    title_ = title;
    // The desktop's task bar and window list group and name the windows by this.
    QCoreApplication::setApplicationName(QString::fromStdString(title_));
}

void TApplication::WatchTerminationSignals()
{
    if (terminationSignals_.ReadEnd() < 0)
        return;
    signalNotifier_ =
        std::make_unique<QSocketNotifier>(terminationSignals_.ReadEnd(), QSocketNotifier::Read);
    QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, [this] {
        terminationSignals_.Drain();
        CloseMainForm();
    });
}

void TApplication::CloseMainForm()
{
    // An error box holds its own event loop, which quitting does not end: close it first.
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    if (mainForm_)
        mainForm_->close();
    else
        Terminate();
}

void TApplication::FormCreated(TForm* form)
{
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (!mainForm_ || TerminationSignals::Requested())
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
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QPointer<QWidget> active = QApplication::activeWindow();

    // Transient for the main window, so it opens over it and the desktop keeps the two together;
    // a dialog has no minimise or maximise button.
    QWidget* owner = mainForm_ && mainForm_->isVisible() ? mainForm_ : active.data();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                    QString::fromStdString(ErrorBoxText(error.Message())), QMessageBox::Ok, owner,
                    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    box.setWindowModality(Qt::ApplicationModal);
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
