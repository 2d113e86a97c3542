// TextToInt on arbitrary bytes must agree with the model: the same value, or EConvertError
// with the message that quotes the text. Any other outcome aborts, and libFuzzer keeps the
// input.

#include "ReferenceModel.h"
#include "SysUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void Disagree(const AnsiString& text, const char* what)
{
    std::fprintf(stderr, "TextToInt on a text of %zu bytes: %s\n", text.size(), what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = model::TextToInt(text);
    std::int32_t value = 0;
    try {
        value = TextToInt(text);
    } catch (const EConvertError& error) {
        if (expected)
            Disagree(text, "rejected a valid text");
        if (error.Message() != model::NotAnInteger(text))
            Disagree(text, "rejected it with the wrong message");
        return 0;
    }
    if (!expected)
        Disagree(text, "accepted an invalid text");
    if (value != *expected) {
        std::fprintf(stderr, "got %d, expected %d\n", value, *expected);
        Disagree(text, "returned the wrong value");
    }
    return 0;
}
