// The window as its definition makes it and as a person meets it: the controls, the keyboard,
// and every input reaching the handler.

#include "ShownWindow.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using User::Key;

class Window : public ShownWindow
{
protected:
    User::Focus Focused() const { return User::Focused(*form); }
    static User::Focus On(TControl* control, int item = -1) { return {control, item}; }
};

struct Control
{
    const char* name;
    const char* className;
    TRect bounds;
    std::string caption;

    friend void PrintTo(const Control& c, std::ostream* out) { *out << c.name; }
};

class Definition : public Window, public ::testing::WithParamInterface<Control>
{
};

std::string CaptionOf(const TControl& control)
{
    if (const auto* label = dynamic_cast<const TLabel*>(&control))
        return label->Caption();
    if (const auto* group = dynamic_cast<const TRadioGroup*>(&control)) {
        std::string caption = group->Caption() + ":";
        for (const AnsiString& item : group->Items())
            caption += (caption.back() == ':' ? " " : ", ") + item;
        return caption;
    }
    if (const auto* button = dynamic_cast<const TBitBtn*>(&control))
        return button->Caption();
    return dynamic_cast<const TEdit&>(control).Text();
}

TEST_P(Definition, YieldsTheControl)
{
    const Control& expected = GetParam();
    const auto* control = dynamic_cast<const TControl*>(form->FindComponent(expected.name));
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->ClassName(), expected.className);
    EXPECT_EQ(control->Parent(), form.get());
    // Labels fit their width to the text; everything else keeps its designed bounds.
    if (dynamic_cast<const TLabel*>(control)) {
        EXPECT_EQ(control->Left(), expected.bounds.Left);
        EXPECT_EQ(control->Top(), expected.bounds.Top);
    } else {
        EXPECT_EQ(control->BoundsRect(), expected.bounds);
    }
    EXPECT_EQ(CaptionOf(*control), expected.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Definition,
    ::testing::Values(Control{"Label1", "TLabel", {56, 208, 17, 13}, "Min"},
                      Control{"Label2", "TLabel", {56, 232, 19, 13}, "Sec"},
                      Control{"Label3", "TLabel", {16, 264, 34, 13}, "Filesize"},
                      Control{"Label4", "TLabel", {24, 8, 169, 20}, "Check Wavfile sizes"},
                      Control{"Label5", "TLabel", {40, 320, 127, 13}, "\xC2\xA9 2026 Pombrix"},
                      Control{"Label6", "TLabel", {160, 264, 13, 13}, "kB"},
                      Control{"MS", "TRadioGroup", {16, 40, 81, 73}, "Channels: Mono, Stereo"},
                      Control{"U", "TRadioGroup", {16, 112, 81, 81}, "Resolution: 8 bits, 16 bits"},
                      Control{"Smpl",
                              "TRadioGroup",
                              {112, 40, 81, 153},
                              "Sample rate: 8 kHz, 11 kHz, 22 kHz, 44.1 kHz"},
                      Control{"Min", "TEdit", {80, 200, 49, 21}, ""},
                      Control{"Sek", "TEdit", {80, 224, 49, 21}, ""},
                      Control{"Lgd", "TEdit", {56, 256, 97, 21}, ""},
                      Control{"BitBtn1", "TBitBtn", {64, 288, 81, 25}, "&Close"}));

TEST_F(Window, IsTheDesignedWindow)
{
    EXPECT_EQ(form->Caption(), "Pombrix");
    EXPECT_EQ(form->BoundsRect(), (TRect{200, 108, 218, 367}));
    EXPECT_STREQ(form->Font().Name, "MS Sans Serif");
    EXPECT_EQ(form->Font().Height, 11);
    ASSERT_TRUE(form->Label4->Font().has_value());
    EXPECT_TRUE(form->Label4->Font()->Bold);
    EXPECT_EQ(form->Label4->Font()->Height, 16);
    EXPECT_EQ(form->Controls().size(), 13u);
    // The labels name the fields beside them; the result is read with its unit.
    EXPECT_EQ(form->Label1->FocusControl(), form->Min);
    EXPECT_EQ(form->Label2->FocusControl(), form->Sek);
    EXPECT_EQ(form->Label3->FocusControl(), form->Lgd);
    EXPECT_EQ(form->Lgd->AccessibleDescription(), "kB");
    EXPECT_EQ(form->BitBtn1->Kind(), TBitBtn::bkClose);
}

TEST_F(Window, TabVisitsEachGroupsSelectionThenTheFieldsAndWraps)
{
    form->U->SetItemIndex(1);
    const std::vector<User::Focus> order{On(form->MS, 0),   On(form->U, 1), On(form->Smpl, 0),
                                         On(form->Min),     On(form->Sek),  On(form->Lgd),
                                         On(form->BitBtn1), On(form->MS, 0)};
    EXPECT_EQ(Focused(), order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
        User::Press(Key::Tab);
        EXPECT_EQ(Focused(), order[i]) << "after Tab " << i;
    }
    for (std::size_t i = order.size() - 1; i-- > 0;) {
        User::Press(Key::Backtab, User::Shift);
        EXPECT_EQ(Focused(), order[i]) << "after Shift+Tab back to " << i;
    }
}

TEST_F(Window, ArrowKeysWrapWithinTheFocusedGroup)
{
    User::Press(Key::Tab);
    User::Press(Key::Tab);
    ASSERT_EQ(Focused(), On(form->Smpl, 0));
    User::Press(Key::Up);
    EXPECT_EQ(Focused(), On(form->Smpl, 3));
    User::Press(Key::Down);
    EXPECT_EQ(Focused(), On(form->Smpl, 0));
    // Moving selects, and selecting recalculates.
    User::Press(Key::Down);
    EXPECT_EQ(form->Smpl->ItemIndex(), 1);
    EXPECT_EQ(form->Lgd->Text(), "0");
}

TEST_F(Window, KeyboardEntrySelectsTheFieldsTextButAClickDoesNot)
{
    form->Min->SetText("12");
    form->Sek->SetText("34");
    for (int i = 0; i < 3; ++i)
        User::Press(Key::Tab);
    ASSERT_EQ(Focused(), On(form->Min));
    EXPECT_EQ(User::SelectedText(*form->Min), "12");
    User::Click(*form->Sek);
    EXPECT_EQ(Focused(), On(form->Sek));
    EXPECT_EQ(User::SelectedText(*form->Sek), "");
}

// Which keys close the window, and where.
struct CloseKey
{
    std::string name;
    std::string focus; // "radio" or a control's name
    Key key;
    int modifiers;
    bool closes;

    friend void PrintTo(const CloseKey& k, std::ostream* out) { *out << k.name; }
};

class CloseKeys : public Window, public ::testing::WithParamInterface<CloseKey>
{
};

TEST_P(CloseKeys, CloseOnlyWhereTheyShould)
{
    const CloseKey& k = GetParam();
    TControl* target = k.focus == "radio" ? static_cast<TControl*>(form->MS)
                                          : dynamic_cast<TControl*>(form->FindComponent(k.focus));
    target->SetFocus();
    ASSERT_EQ(Focused().control, target);
    User::Press(k.key, k.modifiers);
    // A mnemonic presses the button visibly first, as a click does, and closes after that: a
    // key that should not close is given the same time to do so.
    if (k.closes)
        EXPECT_TRUE(User::Eventually([&] { return !form->Visible(); }));
    else
        User::Wait(300);
    EXPECT_EQ(form->Visible(), !k.closes);
}

// Each key with where it closes the window and where it must not.
std::vector<CloseKey> CloseKeyCases()
{
    std::vector<CloseKey> cases;
    const auto add = [&](const char* key, Key code, int modifiers,
                         std::initializer_list<const char*> closing,
                         std::initializer_list<const char*> staying) {
        for (const char* focus : closing)
            cases.push_back({std::string(key) + "On_" + focus, focus, code, modifiers, true});
        for (const char* focus : staying)
            cases.push_back({std::string(key) + "Stays_" + focus, focus, code, modifiers, false});
    };
    // Alt+C presses Close from anywhere; a plain C only where no field takes the letter.
    add("AltC", Key::C, User::Alt, {"Min", "radio"}, {});
    add("C", Key::C, User::NoModifier, {"radio", "BitBtn1"}, {"Min", "Lgd"});
    // Enter and Space press it only while it has the focus: it is no default button.
    add("Enter", Key::Return, User::NoModifier, {"BitBtn1"}, {"Min", "radio"});
    add("KeypadEnter", Key::KeypadEnter, User::NoModifier, {"BitBtn1"}, {});
    add("Space", Key::Space, User::NoModifier, {"BitBtn1"}, {});
    // Escape does nothing anywhere: there is no cancel button.
    add("Escape", Key::Escape, User::NoModifier, {}, {"BitBtn1", "Min", "radio"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseKeys, ::testing::ValuesIn(CloseKeyCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Window, EveryInputIsBoundToTheHandler)
{
    // Wrap each bound handler to count its runs; the wrapped one still does the work.
    int runs = 0;
    const auto count = [&runs](TNotifyEvent& event) {
        event = [&runs, bound = event](TObject* sender) {
            ++runs;
            bound(sender);
        };
    };
    count(form->MS->OnClick);
    count(form->U->OnClick);
    count(form->Smpl->OnClick);
    count(form->Min->OnChange);
    count(form->Sek->OnChange);

    // The first change also fills both empty fields: the handler runs three times.
    User::Click(*form->MS, 1);
    EXPECT_EQ(runs, 3);
    const auto once = [&](auto&& input, const char* size) {
        runs = 0;
        input();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(form->Lgd->Text(), size);
    };
    // A digit typed at the end of a field.
    const auto append = [](TEdit& field) {
        field.SetFocus();
        User::Press(Key::End);
        User::Type(field, "1");
    };
    runs = 0;
    User::Click(*form->MS, 1);
    EXPECT_EQ(runs, 0); // the selected item raises nothing
    once([&] { append(*form->Min); }, "937");
    once([&] { User::Click(*form->U, 1); }, "1875");
    once([&] { User::Click(*form->Smpl, 1); }, "2578");
    once([&] { append(*form->Sek); }, "2621");
    once([&] { User::Click(*form->MS, 0); }, "1310");
}

// Title case by the backend's Unicode rules.
TEST(Title, FromAnExecutableNamedOutsideASCII)
{
    EXPECT_EQ(TitleFromExeName("/bin/\xC3\xA4rger.x"), "\xC3\x84rger");         // ärger
    EXPECT_EQ(TitleFromExeName("/bin/\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\xA9"); // ÉTÉ
}

} // namespace
