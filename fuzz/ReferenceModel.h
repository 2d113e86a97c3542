#pragma once

// Slow, plain models for the fuzz targets to hold the program against: written from the rules
// the program must follow, not from its code, and sharing nothing with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

inline bool IsDigit(char c, int base)
{
    if (c >= '0' && c <= '9')
        return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// The value of a run of digits, or nothing when the run is empty, holds anything but digits of
// the base, or has more than maxSignificant digits once its leading zeros are dropped.
inline std::optional<std::uint64_t> Digits(std::string_view digits, int base,
                                           std::size_t maxSignificant)
{
    if (digits.empty())
        return std::nullopt;
    for (const char c : digits)
        if (!IsDigit(c, base))
            return std::nullopt;
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.size() > maxSignificant)
        return std::nullopt;
    return digits.empty() ? 0 : std::stoull(std::string(digits), nullptr, base);
}

// Leading blanks (spaces only), then "$", "x", "X", "0x" or "0X" and at most eight significant
// hexadecimal digits read as a 32-bit pattern, or an optional sign and decimal digits within
// -2147483647..2147483647. Nothing may follow the digits.
inline std::optional<std::int32_t> TextToInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            const auto pattern = Digits(text.substr(prefix.size()), 16, 8);
            if (!pattern)
                return std::nullopt;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(*pattern));
        }
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const auto magnitude = Digits(text, 10, 10);
    if (!magnitude || *magnitude > 2147483647)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Whether an edit control holds a text as it is written: well-formed UTF-8 (no overlong forms,
// surrogates or code points past U+10FFFF) of at most 32767 UTF-16 units, the length limit
// single-line edit controls have.
inline bool HeldByAnEditControl(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const unsigned char lead = byte(0);
        std::size_t length = 1;
        std::uint32_t point = lead;
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead <= 0xDF)
                length = 2, point = lead & 0x1F;
            else if (lead >= 0xE0 && lead <= 0xEF)
                length = 3, point = lead & 0x0F;
            else if (lead >= 0xF0 && lead <= 0xF4)
                length = 4, point = lead & 0x07;
            else
                return false;
            if (i + length > text.size())
                return false;
            for (std::size_t k = 1; k < length; ++k) {
                if ((byte(k) & 0xC0) != 0x80)
                    return false;
                point = point << 6 | (byte(k) & 0x3F);
            }
            const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                return false;
        }
        units += point >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units <= 32767;
}

inline std::string NotAnInteger(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

// Kilobytes (1024 bytes, truncated toward zero) of sample data: channels 1 or 2, bytes per
// sample 1 or 2, rates of 8000, 11000, 22000 and 44100 samples a second.
inline std::int64_t SizeInKilobytes(int channels, int bytesPerSample, int rateIndex,
                                    std::int64_t minutes, std::int64_t seconds)
{
    constexpr std::int64_t rates[] = {8000, 11000, 22000, 44100};
    const std::int64_t bytes =
        (minutes * 60 + seconds) * channels * bytesPerSample * rates[rateIndex];
    return bytes / 1024;
}

} // namespace model
