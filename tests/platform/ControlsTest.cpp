#include "Controls.h"
#include "ErrorRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class EditEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, static_cast<TObject*>(&edit));
            seen.push_back(edit.Text());
        };
    }

    TEdit edit;
    Texts seen;
};

TEST_F(EditEvents, SetTextFiresSynchronouslyAndOnlyForAnotherText)
{
    edit.SetText("");
    EXPECT_TRUE(seen.empty());
    edit.SetText("5");
    EXPECT_EQ(seen, Texts{"5"}); // already there when SetText returns
    edit.SetText("5");
    edit.SetText("56");
    EXPECT_EQ(seen, Texts({"5", "56"}));
}

TEST_F(EditEvents, EveryUserEditFires)
{
    QTest::keyClicks(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QApplication::clipboard()->setText("34");
    edit.paste();
    edit.selectAll();
    edit.cut();
    EXPECT_EQ(seen, Texts({"1", "12", "1", "134", ""}));
}

TEST_F(EditEvents, ProgramCanWriteAReadOnlyField)
{
    edit.SetReadOnly(true);
    edit.SetText("7");
    EXPECT_EQ(edit.Text(), "7");
    EXPECT_TRUE(edit.ReadOnly());
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(seen, Texts{"7"});
}

class GroupEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        group.SetItems({"8 kHz", "11 kHz", "22 kHz", "44.1 kHz"});
        group.SetItemIndex(0);
        group.resize(81, 153);
        group.OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, static_cast<TObject*>(&group));
            seen.push_back(group.ItemIndex());
        };
        group.show();
    }

    bool IsTabStop(int index) const { return group.Button(index)->focusPolicy() & Qt::TabFocus; }

    TRadioGroup group;
    std::vector<int> seen;
};

TEST_F(GroupEvents, ClickOnAnotherItemFiresOnceAfterTheChange)
{
    QTest::mouseClick(group.Button(2), Qt::LeftButton);
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(GroupEvents, ClickOnTheSelectedItemFiresNothing)
{
    QTest::mouseClick(group.Button(0), Qt::LeftButton);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(group.ItemIndex(), 0);
}

TEST_F(GroupEvents, ArrowKeysMoveTheSelectionAndWrapAtBothEnds)
{
    group.Button(0)->setFocus();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(group.focusWidget(), key);
    EXPECT_EQ(seen, std::vector<int>({3, 0, 1, 2, 1}));
    EXPECT_EQ(group.focusWidget(), group.Button(1));
}

TEST_F(GroupEvents, OnlyTheSelectedItemIsATabStop)
{
    EXPECT_TRUE(IsTabStop(0));
    group.SetItemIndex(3);
    EXPECT_EQ(seen, std::vector<int>{3});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(IsTabStop(i), i == 3) << i;
    // Unselected items still take the focus from a click.
    EXPECT_TRUE(group.Button(1)->focusPolicy() & Qt::ClickFocus);
}

TEST(GroupDefinition, SelectionGivenBeforeTheItemsIsKeptWithoutAnEvent)
{
    TRadioGroup group;
    int events = 0;
    group.OnClick = [&](TObject*) { ++events; };
    group.SetItemIndex(1);
    group.SetItems({"Mono", "Stereo"});
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(group.Items(), QStringList({"Mono", "Stereo"}));
    EXPECT_EQ(events, 0);
}

TEST(Dispatch, AnExceptionFromAHandlerReachesTheApplication)
{
    ErrorRecorder errors;
    TEdit edit;
    edit.OnChange = [](TObject*) { throw EConvertError("bad input"); };
    edit.SetText("x");
    EXPECT_EQ(errors.messages, Texts{"bad input"});
    EXPECT_EQ(edit.Text(), "x");
}

TEST(Dispatch, AbortIsSilent)
{
    ErrorRecorder errors;
    TEdit edit;
    edit.OnChange = [](TObject*) { throw EAbort("quiet"); };
    edit.SetText("x");
    EXPECT_TRUE(errors.messages.empty());
}

} // namespace
