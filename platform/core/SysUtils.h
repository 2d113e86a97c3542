#pragma once

// The text type, the error classes and the conversions the window code relies on.

#include <cstdint>
#include <exception>
#include <string>

// Text is UTF-8 held by value.
using AnsiString = std::string;

// Root of the error classes the program raises and shows.
class Exception : public std::exception
{
public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}

    const AnsiString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

// A text that is not a number.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// The silent error: raised to leave a handler without anything being shown.
class EAbort : public Exception
{
public:
    using Exception::Exception;
};

// Strict conversion to a 32-bit integer. Accepts leading blanks (spaces only), then either
// decimal digits with an optional sign within -2147483647..2147483647, or a hexadecimal
// pattern of at most eight significant digits after "$", "x", "X", "0x" or "0X", read as a
// signed 32-bit value. Nothing may follow the digits. Anything else raises EConvertError
// "'<text>' is not a valid integer value".
std::int32_t TextToInt(const AnsiString& text);

// Decimal text: a minus sign for negative values, no leading zeros, no grouping.
AnsiString IntToStr(std::int64_t value);

// The text in capitals or in small letters, by the rules of the system's text conversion: the
// backend supplies these.
AnsiString AnsiUpperCase(const AnsiString& text);
AnsiString AnsiLowerCase(const AnsiString& text);
