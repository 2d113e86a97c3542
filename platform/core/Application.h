#pragma once

// The application object: owns the windows, runs the event loop, and is where errors from
// event handlers end up.

#include "Controls.h"
#include "TerminationSignals.h"

#include <functional>
#include <memory>
#include <new>

class QApplication;
class QSocketNotifier;
class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent
{
public:
    // Creates the toolkit's application. The command line is not passed on: the program
    // takes no options, not even the toolkit's own. SIGTERM, SIGHUP and SIGINT close the
    // main form, as the window's close box does; one that arrives before the main form shows
    // ends the program before it shows.
    TApplication();
    ~TApplication() override;

    void Initialize() {}

    // Constructs a form owned by the application and stores it in reference, which is set
    // before the constructor runs and back to null if it fails. The first form created is
    // the main form.
    template <class Form> void CreateForm(Form*& reference);

    // Shows the main form and runs the event loop until the main form is closed, or returns at
    // once if the program was asked to end before.
    void Run();
    // Ends the event loop.
    void Terminate();

    // Captions the error box and names the application to the desktop (WM_CLASS).
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& title);
    TForm* MainForm() const { return mainForm_; }

    // Where an Exception that left an event handler goes: EAbort is dropped; anything else
    // to OnException when one is set, else to ShowException.
    void HandleException(TObject* sender, const Exception& error);
    // The error box: the message and a period, captioned with the title, as plain text.
    // EAbort is never shown.
    void ShowException(const Exception& error);

    TExceptionEvent OnException;

private:
    void FormCreated(TForm* form);
    void WatchTerminationSignals();
    void CloseMainForm();

    // First, so a signal that arrives while the toolkit starts is noted rather than fatal.
    TerminationSignals terminationSignals_;
    int argc_ = 1;
    AnsiString programPath_;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> toolkit_;
    AnsiString title_;
    TForm* mainForm_ = nullptr;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
};

// The one application object, while it exists.
extern TApplication* Application;

// The title an executable's file name gives: the folder stripped, cut at the first ".", the
// first character in upper case and every one after it in lower case.
AnsiString TitleFromExeName(const AnsiString& path);

// What the error box shows for a message: the message and a period, always. An over-long
// message (a pasted text is quoted whole) shows its start and end around an ellipsis, so the
// box fits on the screen; the message itself is left whole.
AnsiString ErrorBoxText(const AnsiString& message);

template <class Form> void TApplication::CreateForm(Form*& reference)
{
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    try {
        reference = new (storage) Form(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    FormCreated(reference);
}
