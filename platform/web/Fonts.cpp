#include "web/Fonts.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

AnsiString CssFamily(std::string_view name)
{
    // A bitmap font of Windows' that browsers do not draw; Windows has had its TrueType
    // successor since 2000.
    if (name == "MS Sans Serif")
        return "\"MS Sans Serif\", \"Microsoft Sans Serif\", sans-serif";
    AnsiString quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\", sans-serif";
}

int RoundedUp(double length)
{
    // A hair's breadth over a whole pixel is the arithmetic's, not the text's.
    return static_cast<int>(std::ceil(length - 1e-3));
}

} // namespace

void ApplyFont(const val& element, const TFont& font)
{
    val style = element["style"];
    if (font.Name)
        style.set("fontFamily", CssFamily(font.Name));
    if (font.Height > 0)
        style.set("fontSize", IntToStr(font.Height) + "px");
    style.set("fontWeight", val(font.Bold ? "bold" : "normal"));
}

TFont InheritedFont(const std::optional<TFont>& own, const TFont& form)
{
    if (!own)
        return form;
    return {own->Name ? own->Name : form.Name, own->Height > 0 ? own->Height : form.Height,
            own->Bold};
}

TSize TextSize(const val& element, const TFont& font, const AnsiString& text, int stretch)
{
    // A canvas measures with the page's own fonts and fallbacks, in CSS pixels, and leaves out
    // the snapping to device pixels that the page's layout does at each pixel ratio.
    static val context = MakeElement("canvas").call<val>("getContext", val("2d"));
    double size = font.Height;
    if (font.Name && font.Height > 0) {
        // The font as ApplyFont gave it: asking the element for its computed style would lay
        // out the page's style anew for every label measured while the form is being read.
        context.set("font", AnsiString(font.Bold ? "bold " : "") + IntToStr(font.Height) +
                                "px " + CssFamily(font.Name));
    } else {
        // From the parts: the shorthand reads empty where another part of the font is set, as
        // the browser does in forced colours.
        const val style = val::global("getComputedStyle")(element);
        context.set("font", style["fontStyle"].as<std::string>() + " " +
                                style["fontWeight"].as<std::string>() + " " +
                                style["fontSize"].as<std::string>() + " " +
                                style["fontFamily"].as<std::string>());
        size = val::global("parseFloat")(style["fontSize"]).as<double>();
    }
    const val metrics = context.call<val>("measureText", text);
    const double width = metrics["width"].as<double>() * stretch / 100;
    // Browsers older than 2023 (Firefox 116) lack the font's box: its size, spaced as usual.
    if (metrics["fontBoundingBoxAscent"].isUndefined())
        return {RoundedUp(width), RoundedUp(size * 1.15)};
    return {RoundedUp(width), RoundedUp(metrics["fontBoundingBoxAscent"].as<double>() +
                                        metrics["fontBoundingBoxDescent"].as<double>())};
}
