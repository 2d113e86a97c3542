#include "SysUtils.h"

#include <charconv>
#include <optional>

namespace {

constexpr std::int64_t MaxMagnitude = 2147483647;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits up to the end of the text, at most eight of them significant.
std::optional<std::int32_t> ParseHex(const AnsiString& text, std::size_t pos)
{
    if (pos == text.size())
        return std::nullopt;
    std::uint32_t pattern = 0;
    int significant = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0)
            return std::nullopt;
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(pattern);
}

// Digits up to the end of the text; the magnitude is checked as it grows, so a long run of
// digits cannot overflow.
std::optional<std::int32_t> ParseDecimal(const AnsiString& text, std::size_t pos, bool negative)
{
    if (pos == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > MaxMagnitude)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> Parse(const AnsiString& text)
{
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == AnsiString::npos)
        return std::nullopt;
    const char first = text[pos];
    if (first == '$' || first == 'x' || first == 'X')
        return ParseHex(text, pos + 1);
    if (first == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        return ParseHex(text, pos + 2);
    if (first == '+' || first == '-')
        return ParseDecimal(text, pos + 1, first == '-');
    return ParseDecimal(text, pos, false);
}

} // namespace

std::int32_t TextToInt(const AnsiString& text)
{
    if (const auto value = Parse(text))
        return *value;
    // Concatenated, never formatted: the text is whatever the user typed.
    throw EConvertError("'" + text + "' is not a valid integer value");
}

AnsiString IntToStr(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return AnsiString(buffer, result.ptr);
}
