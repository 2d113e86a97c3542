// The rules the controls and the form keep whatever their backend: which events fire and when,
// and how the window is sized. The fake backend plays the native controls, quirks included:
// it reports a text set to what it already holds and a click on the item already selected, as
// Win32's EDIT and BUTTON do.

#include "ControlOnAForm.h"
#include "FakeBackend.h"
#include "Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class Edit : public ControlOnAForm<TEdit>
{
protected:
    FakeEdit& Native() { return FakePeerOf<FakeEdit>(*control); }
};

TEST_F(Edit, SetTextFiresSynchronouslyOnceAndOnlyForAnotherText)
{
    control->SetText("");
    EXPECT_TRUE(texts.empty());
    control->SetText("5");
    EXPECT_EQ(texts, Texts{"5"}); // already there when SetText returns, and only once
    control->SetText("5");
    control->SetText("56");
    EXPECT_EQ(texts, Texts({"5", "56"}));
}

TEST_F(Edit, AReportOfTheSameTextIsNoChange)
{
    control->SetText("7");
    Native().SetText("7"); // as EN_CHANGE comes for an equal text
    Native().UserTypes("");
    EXPECT_EQ(texts, Texts{"7"});
    Native().UserTypes("8");
    EXPECT_EQ(texts, Texts({"7", "78"}));
}

TEST_F(Edit, HoldsWhatTheNativeControlHolds)
{
    Native().maxLength = 4;
    control->SetText("123456");
    EXPECT_EQ(control->Text(), "1234");
    EXPECT_EQ(texts, Texts{"1234"});
    // The control cannot take more: nothing changed, nothing to report.
    control->SetText("123456");
    EXPECT_EQ(texts, Texts{"1234"});
}

TEST_F(Edit, TheProgramCanWriteAReadOnlyField)
{
    control->SetReadOnly(true);
    EXPECT_TRUE(Native().readOnly_);
    control->SetText("7");
    Native().UserTypes("9");
    EXPECT_EQ(control->Text(), "7");
    EXPECT_EQ(texts, Texts{"7"});
}

class Group : public ControlOnAForm<TRadioGroup>
{
protected:
    FakeGroup& Native() { return FakePeerOf<FakeGroup>(*control); }
};

TEST_F(Group, ChoosingAnotherItemFiresOnceAfterTheChange)
{
    Native().UserClicks(2);
    EXPECT_EQ(selections, std::vector<int>{2});
}

TEST_F(Group, ChoosingTheSelectedItemFiresNothing)
{
    Native().UserClicks(0);
    control->SetItemIndex(0);
    EXPECT_TRUE(selections.empty());
}

TEST_F(Group, TheProgramsSelectionFiresLikeTheUsers)
{
    control->SetItemIndex(3);
    EXPECT_EQ(selections, std::vector<int>{3});
    EXPECT_EQ(Native().checked_, 3);
    // None selected is nobody's choice.
    control->SetItemIndex(-1);
    EXPECT_EQ(control->ItemIndex(), -1);
    EXPECT_EQ(Native().checked_, -1);
    EXPECT_EQ(selections, std::vector<int>{3});
}

TEST(GroupItems, ASelectionGivenBeforeTheItemsIsKeptWithoutAnEvent)
{
    TForm form(nullptr);
    auto* group = new TRadioGroup(&form);
    group->SetParent(&form);
    int events = 0;
    group->OnClick = [&](TObject*) { ++events; };
    group->SetItemIndex(1);
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItems({"Mono", "Stereo"});
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(FakePeerOf<FakeGroup>(*group).checked_, 1);
    // New items keep the selection where they can.
    group->SetItems({"Left", "Right", "Both"});
    EXPECT_EQ(group->ItemIndex(), 1);
    group->SetItems({"One"});
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(events, 0);
}

class CloseButton : public ControlOnAForm<TBitBtn>
{
};

TEST_F(CloseButton, CarriesItsCaptionAndGlyphAndClosesItsForm)
{
    control->SetKind(TBitBtn::bkClose);
    EXPECT_EQ(control->Caption(), "&Close");
    EXPECT_EQ(FakePeerOf<FakeButton>(*control).caption_, "&Close");
    EXPECT_TRUE(FakePeerOf<FakeButton>(*control).glyph_);
    int clicks = 0;
    control->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    control->Pressed();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form.Visible());
}

// A form read from a definition knows its controls' extent, scrolls below it, and fits each
// label to its caption without coming closer than 2 pixels to what stands beside it.
struct TLaidOut : TForm
{
    explicit TLaidOut(TComponent* owner) : TForm(owner) { ReadDefinition(*this); }

    TLabel *Short, *Long, *Widest;
    TEdit* Field;
};

} // namespace

template <> struct TFormResource<TLaidOut>
{
    static const TFormDefinition& Definition()
    {
        // The fake draws 7 pixels a character. Field starts at 100: Long (12 characters, 84
        // pixels) fits beside it at full width, Widest (14, 98 pixels) only condensed. The
        // controls end at 190 x 96; the window is designed 218 x 200, frame included.
        static constexpr TControlDefinition controls[] = {
            {.ClassName = "TLabel", .Name = "Short", .Bounds = {8, 8, 10, 13}, .Caption = "Min"},
            {.ClassName = "TLabel",
             .Name = "Long",
             .Bounds = {10, 40, 20, 13},
             .Caption = "Sample rates"},
            {.ClassName = "TLabel",
             .Name = "Widest",
             .Bounds = {4, 70, 20, 13},
             .Caption = "Check Wavfiles"},
            {.ClassName = "TEdit", .Name = "Field", .Bounds = {100, 36, 90, 60}},
        };
        static constexpr TFormDefinition definition{"TLaidOut", "LaidOut", "", {0, 0, 218, 120},
                                                    {},         controls,  {}, {}};
        return definition;
    }
    static void Publish(TLaidOut& form, TPublished& published)
    {
        published.Field("Short", form.Short);
        published.Field("Long", form.Long);
        published.Field("Widest", form.Widest);
        published.Field("Field", form.Field);
    }
};

namespace {

// The designed outer size stands wherever the frame leaves the controls their room; where it
// does not, the window grows just enough.
struct Frame
{
    const char* manager;
    TSize frame;
    TSize client;
};

class OuterRectangle : public ::testing::TestWithParam<Frame>
{
};

TEST_P(OuterRectangle, GivesTheClientSize)
{
    const TLaidOut form(nullptr);
    EXPECT_EQ(form.ClientSizeWithin(GetParam().frame), GetParam().client);
}

INSTANTIATE_TEST_SUITE_P(Frames, OuterRectangle,
                         ::testing::Values(Frame{"None", {0, 0}, {218, 120}},
                                           Frame{"Thin", {2, 20}, {216, 100}},
                                           Frame{"JustEnough", {28, 24}, {190, 96}},
                                           Frame{"TallTitle", {0, 37}, {218, 96}},
                                           Frame{"WideSides", {40, 20}, {190, 100}},
                                           Frame{"BothTooBig", {60, 60}, {190, 96}}),
                         [](const auto& info) { return std::string(info.param.manager); });

TEST(Layout, LabelsFitTheirCaptionsAndKeepClearOfTheirNeighbours)
{
    const TLaidOut form(nullptr);
    EXPECT_EQ(form.Short->BoundsRect(), (TRect{8, 8, 21, 13}));
    EXPECT_EQ(form.Long->BoundsRect(), (TRect{10, 40, 84, 13}));
    EXPECT_EQ(FakePeerOf<FakeLabel>(*form.Long).stretch_, 100);
    // 94 pixels of room: condensed one step of 5 %, to 93 pixels.
    EXPECT_EQ(FakePeerOf<FakeLabel>(*form.Widest).stretch_, 95);
    EXPECT_EQ(form.Widest->Width(), 93);
    EXPECT_LE(form.Widest->BoundsRect().Right(), 100 - 2);
    EXPECT_EQ(FakePeerOf<FakeLabel>(*form.Widest).bounds_, form.Widest->BoundsRect());
}

TEST(Layout, ANarrowerFontGoesNoFurtherThanFourFifths)
{
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetCaption("Check Wavfile sizes");
    label->SetParent(&form);
    label->AdjustBounds(10);
    EXPECT_EQ(FakePeerOf<FakeLabel>(*label).stretch_, 80);
    EXPECT_EQ(label->Width(), 19 * 7 * 80 / 100);
}

TEST(Layout, ScrollsOnlyWhereTheControlsDoNotFit)
{
    const TLaidOut form(nullptr);
    // The extent is as designed: a label fitted wider does not count.
    EXPECT_EQ(form.ControlsExtent(), (TSize{190, 96}));
    EXPECT_FALSE(form.ScrollsAt({190, 96}));
    EXPECT_TRUE(form.ScrollsAt({189, 500}));
    EXPECT_TRUE(form.ScrollsAt({500, 95}));
}

} // namespace
