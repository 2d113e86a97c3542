// What only the Qt backend has: the close glyph's colours, the font family match, and how the
// radio buttons take the focus.

#include "Forms.h"
#include "QtAccess.h"
#include "qt/Fonts.h"

#include <QFontInfo>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(RadioGroup, OnlyTheSelectedItemIsATabStop)
{
    TForm form(nullptr);
    auto* group = new TRadioGroup(&form);
    group->SetItems({"8 kHz", "11 kHz", "22 kHz", "44.1 kHz"});
    group->SetItemIndex(0);
    group->SetParent(&form);
    const auto isTabStop = [group](int i) {
        return ItemOf(*group, i)->focusPolicy() & Qt::TabFocus;
    };
    EXPECT_TRUE(isTabStop(0));
    group->SetItemIndex(3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(isTabStop(i), i == 3) << i;
    // Unselected items still take the focus from a click.
    EXPECT_TRUE(ItemOf(*group, 1)->focusPolicy() & Qt::ClickFocus);
}

// The close glyph is an icon, so it needs at least 3:1 against the button face (WCAG 1.4.11).
struct Theme
{
    const char* name;
    QColor face;
    QColor text;

    friend void PrintTo(const Theme& t, std::ostream* out) { *out << t.name; }
};

double Luminance(QColor colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(QColor a, QColor b)
{
    const auto [dark, light] = std::minmax({Luminance(a), Luminance(b)});
    return (light + 0.05) / (dark + 0.05);
}

class CloseGlyph : public ::testing::TestWithParam<Theme>
{
};

TEST_P(CloseGlyph, StandsOutOnTheButtonFace)
{
    const Theme& theme = GetParam();
    TForm form(nullptr);
    auto* bitBtn = new TBitBtn(&form);
    bitBtn->SetKind(TBitBtn::bkClose);
    bitBtn->SetParent(&form);
    QPushButton& button = *WidgetOf<QPushButton>(*bitBtn);
    QPalette palette = button.palette();
    for (const auto role : {QPalette::Button, QPalette::Window})
        palette.setColor(role, theme.face);
    palette.setColor(QPalette::ButtonText, theme.text);
    button.setPalette(palette);
    // Without its caption the button shows the glyph alone on its face.
    button.setText(QString());
    button.resize(81, 25);
    const QImage face = button.grab().toImage();
    const QColor plain = face.pixelColor(face.width() / 2, 3);
    double best = 1;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (QRect(4, 4, face.width() - 8, face.height() - 8).contains(x, y))
                best = std::max(best, Contrast(face.pixelColor(x, y), plain));
    EXPECT_GE(best, 3.0) << "the glyph's strongest contrast with the face " << best;
}

INSTANTIATE_TEST_SUITE_P(Themes, CloseGlyph,
                         ::testing::Values(Theme{"Light", QColor(0xef, 0xef, 0xef), Qt::black},
                                           Theme{"Dark", QColor(0x35, 0x35, 0x35),
                                                 QColor(0xee, 0xee, 0xee)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A family the definition names and the desktop lacks is drawn in the face the toolkit itself
// chooses for the font as asked, hints included; a font that names no family keeps the
// desktop's.
TEST(FontHeight, AFamilyTheDesktopLacksIsDrawnInTheToolkitsChoice)
{
    const auto missing = [](auto adjust) {
        QFont font(QStringLiteral("MS Sans Serif"));
        adjust(font);
        return font;
    };
    const std::vector<std::pair<const char*, QFont>> cases = {
        {"plain", missing([](QFont&) {})},
        {"fixed pitch", missing([](QFont& font) { font.setFixedPitch(true); })},
        {"serif", missing([](QFont& font) { font.setStyleHint(QFont::Serif); })},
    };
    for (const auto& [name, asked] : cases) {
        QWidget widget;
        widget.setFont(asked);
        ApplyFontHeight(widget, 11);
        QFont expected = asked;
        expected.setPixelSize(11);
        EXPECT_EQ(widget.font().pixelSize(), 11) << name;
        EXPECT_EQ(QFontInfo(widget.font()).family().toStdString(),
                  QFontInfo(expected).family().toStdString())
            << name;
    }
    QWidget plain;
    ApplyFontHeight(plain, 11);
    EXPECT_FALSE(plain.font().resolveMask() & QFont::FamiliesResolved);
}

} // namespace
