#pragma once

#include <array>
#include <cstdint>

// Samples per second, indexed by the Sample rate group's selection. The 11 and 22 kHz
// entries are the round values their captions promise, not 11025 and 22050.
inline constexpr std::array<std::int32_t, 4> SampleRates{8000, 11000, 22000, 44100};

// Size in kilobytes (1024 bytes) of the uncompressed sample data of a recording: no header.
// channelIndex and resolutionIndex are 0 or 1 (mono/stereo, 8/16 bits), rateIndex indexes
// SampleRates. Negative durations and seconds beyond 59 are taken as they are. The division
// rounds toward zero, also for negative sizes. Every pair of 32-bit durations gives the exact
// size: the byte count stays below 2^55.
std::int64_t CalcFilesize(int channelIndex, int resolutionIndex, int rateIndex,
                          std::int32_t minutes, std::int32_t seconds);
