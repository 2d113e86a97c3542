#include "SizeCalc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct Case
{
    const char* name;
    int channel, resolution, rate;
    std::int32_t minutes, seconds;
    std::int64_t kilobytes;

    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class CalcFilesizeTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(CalcFilesizeTest, GivesTheExactSize)
{
    const Case& c = GetParam();
    EXPECT_EQ(CalcFilesize(c.channel, c.resolution, c.rate, c.minutes, c.seconds), c.kilobytes);
}

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcFilesizeTest,
    ::testing::Values(
        // The fraction of a kilobyte is dropped.
        Case{"OneMinuteTruncates", 0, 0, 0, 1, 0, 468},
        // 11 and 22 kHz are the round rates, not 11025 and 22050 (which give 645 and 215).
        Case{"ElevenKilohertzIsRound", 0, 0, 1, 1, 0, 644},
        Case{"TwentyTwoKilohertzIsRound", 0, 0, 2, 0, 10, 214},
        // Channels and bytes per sample both multiply.
        Case{"StereoSixteenBit44k", 1, 1, 3, 0, 1, 172},
        Case{"StereoEightBit11k", 1, 0, 1, 0, 1, 21}, Case{"MonoSixteenBit22k", 0, 1, 2, 0, 1, 42},
        // Negative durations round toward zero, like positive ones.
        Case{"OneSecond", 0, 0, 0, 0, 1, 7}, Case{"MinusOneSecond", 0, 0, 0, 0, -1, -7},
        Case{"MinusOneMinute", 0, 0, 0, -1, 0, -468}, Case{"Zero", 1, 1, 3, 0, 0, 0},
        // Seconds are not limited to a minute.
        Case{"NinetySeconds", 0, 0, 0, 0, 90, 703}, Case{"OneMinuteThirty", 0, 0, 0, 1, 30, 703},
        // Past 2^31 bytes the size stays exact instead of wrapping negative.
        Case{"JustBelowTwoGigabytes", 1, 1, 3, 202, 53, 2096989},
        Case{"JustAboveTwoGigabytes", 1, 1, 3, 202, 54, 2097161},
        Case{"LargestMinutes", 0, 0, 0, Max, 0, 1006632959531},
        Case{"LargestEverything", 1, 1, 3, Max, Max, 22566194370291},
        Case{"SmallestEverything", 1, 1, 3, Min, Min, -22566194380800}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
