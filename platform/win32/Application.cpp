// The application's peer on Win32: the message loop with the dialog manager's keyboard, and the
// executable's name.

#include "Application.h"
#include "Forms.h"
#include "win32/Accessibility.h"
#include "win32/Text.h"

#include <windows.h>

#include <commctrl.h>

#include <memory>

namespace {

class Win32Application : public TApplicationPeer
{
public:
    Win32Application()
    {
        // The common controls of the manifest's version 6, drawn with the desktop's theme.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }
    ~Win32Application() override { EndAnnotations(); }

    AnsiString ExeName() const override
    {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length =
                GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (length < path.size()) {
                path.resize(length);
                return Narrow(path);
            }
            path.resize(path.size() * 2);
        }
    }
    // The title captions the error box, which the core does. No hidden application window owns
    // a taskbar button here: each window has its own, with its caption, so the taskbar's
    // thumbnail, Peek, Snap, Alt+Tab and minimising work on the window itself.
    void SetTitle(const AnsiString&) override {}
    bool TerminationRequested() const override { return false; }
    void Run(TFormPeer& mainForm) override
    {
        mainForm.Show();
        SetForegroundWindow(static_cast<HWND>(mainForm.Handle()));
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            Dispatch(message);
    }
    void Terminate() override { PostQuitMessage(0); }
    void ProcessMessages() override
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Left for the loop that runs the program to see.
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            Dispatch(message);
        }
    }

private:
    // A field of one line has nothing to scroll: the wheel turned over it scrolls the window, as
    // it does over the other controls. (Wine's field takes the wheel for itself.) Passed on here
    // rather than by subclassing the fields, which costs a call to the server for each of their
    // messages.
    static void PassWheelOn(MSG& message)
    {
        if (message.message != WM_MOUSEWHEEL && message.message != WM_MOUSEHWHEEL)
            return;
        wchar_t name[8];
        if (GetClassNameW(message.hwnd, name, 8) && lstrcmpiW(name, L"Edit") == 0 &&
            (GetWindowLongPtrW(message.hwnd, GWL_STYLE) & ES_MULTILINE) == 0)
            message.hwnd = GetParent(message.hwnd);
    }

    // The dialog manager gives each top-level window the keyboard of a dialog: Tab, the arrow
    // keys within a group, mnemonics.
    static void Dispatch(MSG& message)
    {
        PassWheelOn(message);
        HWND top = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (top && IsDialogMessageW(top, &message))
            return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
};

} // namespace

std::unique_ptr<TApplicationPeer> CreateApplicationPeer(TApplication&)
{
    return std::make_unique<Win32Application>();
}
