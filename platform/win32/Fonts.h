#pragma once

// GDI fonts for the fonts a definition gives, at a window's DPI.

#include "Types.h"

#include <windows.h>

#include <string>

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

// A memory device context with a font selected to measure in. The font's size is given in
// pixels, so a window's own context would measure alike, but costs a call to the server.
class MeasuringContext
{
public:
    explicit MeasuringContext(HFONT font);
    ~MeasuringContext();
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    TEXTMETRICW Metrics() const;
    SIZE Extent(const std::wstring& text) const;

private:
    HDC dc_;
    HGDIOBJ old_;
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
