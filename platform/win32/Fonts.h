#pragma once

// GDI fonts for the fonts a definition gives, at a window's DPI.

#include "Types.h"

#include <windows.h>

// Owns one GDI font.
class FontHandle
{
public:
    FontHandle() = default;
    explicit FontHandle(HFONT font) : font_(font) {}
    FontHandle(FontHandle&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    FontHandle& operator=(FontHandle&& other) noexcept;
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
    ~FontHandle();

    HFONT get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

// The font at the DPI; what it leaves open is the desktop's message font. "MS Sans Serif", a
// bitmap font, is drawn in a TrueType face. A stretch below 100 narrows the characters to that
// per cent of their width.
FontHandle MakeFont(const TFont& font, int dpi, int stretch = 100);

// Scales a length from the form's own pixels (96 per inch) to the DPI's.
inline int Scale(int length, int dpi)
{
    return MulDiv(length, dpi, 96);
}
