// The recalculation through the real window, with arbitrary texts put into the minutes and
// seconds fields. After every change the result field must show the exact size of what the
// fields hold, or, when a text does not convert, keep what it showed, with every error naming
// the first bad text (the minutes before the seconds). Run it with QT_QPA_PLATFORM=offscreen,
// as scripts/fuzz does.
//
// An input is one byte choosing the groups (bit 0 stereo, bit 1 16 bits, bits 2-3 the rate),
// then the minutes text, a newline, and the seconds text.

#include "Application.h"
#include "ReferenceModel.h"
#include "Unit1.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

TForm1* form = nullptr;
int runs = 0; // handler runs during the current change, nested ones included
std::vector<AnsiString> errors;

// Counts the handler's runs and leaves the window's own binding in place.
TNotifyEvent Counted(TNotifyEvent handler)
{
    return [handler = std::move(handler)](TObject* sender) {
        ++runs;
        handler(sender);
    };
}

[[noreturn]] void Fail(const char* change, const std::string& what)
{
    std::fprintf(stderr, "after a change of %s: %s\n", change, what.c_str());
    std::abort();
}

// Makes one change and holds the window to the model afterwards. Whether the handler should
// have run is asked once the change is made.
template <class Change>
void Check(const char* change, const std::function<bool()>& runExpected, Change makeChange)
{
    const AnsiString before = form->Lgd->Text();
    const bool readOnlyBefore = form->Lgd->ReadOnly();
    runs = 0;
    errors.clear();
    makeChange();

    if (runExpected() != (runs > 0))
        Fail(change, runExpected() ? "the handler did not run" : "the handler ran for no change");
    if (runs == 0) {
        if (form->Lgd->Text() != before || form->Lgd->ReadOnly() != readOnlyBefore ||
            !errors.empty())
            Fail(change, "the result changed without a run");
        return;
    }

    const AnsiString minutesText = form->Min->Text();
    const AnsiString secondsText = form->Sek->Text();
    if (minutesText.empty() || secondsText.empty())
        Fail(change, "a field was left empty");
    const auto minutes = model::TextToInt(minutesText);
    const auto seconds = model::TextToInt(secondsText);
    if (minutes && seconds) {
        const std::int64_t size =
            model::SizeInKilobytes(form->MS->ItemIndex() + 1, form->U->ItemIndex() + 1,
                                   form->Smpl->ItemIndex(), *minutes, *seconds);
        if (form->Lgd->Text() != std::to_string(size))
            Fail(change, "shows '" + form->Lgd->Text() + "', expected " + std::to_string(size));
        if (!form->Lgd->ReadOnly())
            Fail(change, "the result was left writable");
        if (!errors.empty())
            Fail(change, "reported '" + errors.front() + "' for good texts");
        return;
    }
    // Every run, nested or not, saw the same final texts, so each one failed the same way.
    const AnsiString expected = model::NotAnInteger(minutes ? secondsText : minutesText);
    if (form->Lgd->Text() != before)
        Fail(change, "the result changed although a text is bad");
    if (form->Lgd->ReadOnly())
        Fail(change, "the result stayed read-only after a failed run");
    if (errors.empty())
        Fail(change, "no error was reported for a bad text");
    for (const AnsiString& error : errors)
        if (error != expected)
            Fail(change, "reported '" + error + "', expected '" + expected + "'");
}

void Select(TRadioGroup* group, const char* name, int index)
{
    const bool changes = group->ItemIndex() != index;
    Check(
        name, [changes] { return changes; }, [&] { group->SetItemIndex(index); });
    if (group->ItemIndex() != index)
        Fail(name, "the selection did not move");
}

void Type(TEdit* field, const char* name, const AnsiString& text)
{
    const AnsiString before = field->Text();
    // A text the control holds as written tells beforehand whether it changes the field; for
    // another (not UTF-8, or longer than the control takes) only what the field then holds does.
    const bool heldAsWritten = model::HeldByAnEditControl(text);
    const bool changes = text != before;
    Check(
        name, [&] { return heldAsWritten ? changes : field->Text() != before; },
        [&] { field->SetText(text); });
    // An emptied field gets "0" from the handler.
    const AnsiString held = text.empty() && changes ? "0" : text;
    if (heldAsWritten && field->Text() != held)
        Fail(name, "the field holds '" + field->Text() + "', expected '" + held + "'");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One application and one window for the whole run, as a user has them; they live until
    // the process ends.
    new TApplication;
    Application->OnException = [](TObject*, const Exception& error) {
        errors.push_back(error.Message());
    };
    Application->CreateForm(form);
    form->Show();
    for (TEdit* field : {form->Min, form->Sek})
        field->OnChange = Counted(field->OnChange);
    for (TRadioGroup* group : {form->MS, form->U, form->Smpl})
        group->OnClick = Counted(group->OnClick);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int groups = data[0];
    const std::string_view texts(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t newline = texts.find('\n');
    const AnsiString minutes(texts.substr(0, newline));
    const AnsiString seconds(newline == std::string_view::npos ? std::string_view()
                                                               : texts.substr(newline + 1));

    Select(form->MS, "the channels", groups & 1);
    Select(form->U, "the resolution", groups >> 1 & 1);
    Select(form->Smpl, "the sample rate", groups >> 2 & 3);
    Type(form->Min, "the minutes", minutes);
    Type(form->Sek, "the seconds", seconds);
    // Let the window repaint, as it would between two keystrokes.
    Application->ProcessMessages();
    return 0;
}
