#include "win32/Fonts.h"

#include "win32/Text.h"

#include <cwchar>

FontHandle& FontHandle::operator=(FontHandle&& other) noexcept
{
    if (this != &other) {
        if (font_)
            DeleteObject(font_);
        font_ = other.font_;
        other.font_ = nullptr;
    }
    return *this;
}

FontHandle::~FontHandle()
{
    if (font_)
        DeleteObject(font_);
}

MeasuringContext::MeasuringContext(HFONT font)
    : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, font))
{}

MeasuringContext::~MeasuringContext()
{
    SelectObject(dc_, old_);
    DeleteDC(dc_);
}

TEXTMETRICW MeasuringContext::Metrics() const
{
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc_, &metrics);
    return metrics;
}

SIZE MeasuringContext::Extent(const std::wstring& text) const
{
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

namespace {

bool Installed(const wchar_t* family)
{
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The face to draw a named one in. "MS Sans Serif" is a bitmap font of a few fixed sizes, with
// no bold of its own, that cannot be narrowed: it is drawn in its TrueType successor, which
// Windows has had since 2000, or where that is missing (Wine) in Tahoma, the dialogs' face.
std::wstring FaceToDraw(const char* name)
{
    std::wstring face = Wide(name);
    if (face == L"MS Sans Serif") {
        static const std::wstring scalable = Installed(L"Microsoft Sans Serif")
                                                 ? L"Microsoft Sans Serif"
                                             : Installed(L"Tahoma") ? L"Tahoma"
                                                                    : face;
        face = scalable;
    }
    return face;
}

} // namespace

FontHandle MakeFont(const TFont& font, int dpi, int stretch)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                               static_cast<UINT>(dpi));
    LOGFONTW face = metrics.lfMessageFont;
    if (font.Name) {
        const std::wstring name = FaceToDraw(font.Name);
        wcsncpy(face.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        face.lfFaceName[LF_FACESIZE - 1] = L'\0';
    }
    // A negative height is the characters' height, as the definition gives it.
    if (font.Height)
        face.lfHeight = -Scale(font.Height, dpi);
    face.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    face.lfWidth = 0;
    if (stretch != 100) {
        // The normal width first, to narrow it from.
        const FontHandle normal(CreateFontIndirectW(&face));
        const TEXTMETRICW text = MeasuringContext(normal.get()).Metrics();
        face.lfWidth = MulDiv(text.tmAveCharWidth, stretch, 100);
    }
    return FontHandle(CreateFontIndirectW(&face));
}
