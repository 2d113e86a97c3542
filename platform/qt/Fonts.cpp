#include "qt/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QWidget>

#include <fontconfig/fontconfig.h>

namespace {

// The family the toolkit would draw a font in whose one family the desktop lacks: fontconfig's
// best match for it. The toolkit's fallback search gets there too, but it sorts every
// installed font and checks each family against its own list, twice the work. Only a plain
// request is matched here, with the pattern the toolkit sorts by; a style hint, fixed pitch,
// a slant or substitutes of the toolkit's own change its search, so such fonts, and any match
// the toolkit does not know, keep their family and go through its search as before.
QString FamilyToDraw(const QFont& font)
{
    const QString family = font.families().value(0);
    if (font.families().size() != 1 || font.styleHint() != QFont::AnyStyle || font.fixedPitch() ||
        font.style() != QFont::StyleNormal || !QFont::substitutes(family).isEmpty())
        return family;
    static QHash<QString, QString> known;
    if (const auto found = known.constFind(family); found != known.cend())
        return *found;
    QString toDraw = family;
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        // The family, upright, in the user's language.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPattern* defaults = FcPatternCreate();
        FcDefaultSubstitute(defaults);
        FcChar8* language = nullptr;
        if (FcPatternGetString(defaults, FC_LANG, 0, &language) == FcResultMatch)
            FcPatternAddString(pattern, FC_LANG, language);
        FcPatternDestroy(defaults);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
                const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(name));
                if (installed.contains(matched, Qt::CaseInsensitive))
                    toDraw = matched;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    known.insert(family, toDraw);
    return toDraw;
}

} // namespace

void ApplyFontHeight(QWidget& widget, int pixelHeight)
{
    QFont font = widget.font();
    // Only a family the definition names; one inherited from the desktop stays the desktop's.
    if (font.resolveMask() & QFont::FamiliesResolved) {
        if (const QString family = FamilyToDraw(font); family != font.families().value(0))
            font.setFamilies({family});
    }
    font.setPixelSize(pixelHeight);
    widget.setFont(font);
}

void ApplyFont(QWidget& widget, const TFont& font)
{
    QFont named;
    if (font.Name)
        named.setFamilies({QString::fromUtf8(font.Name)});
    if (font.Bold)
        named.setBold(true);
    widget.setFont(named);
    if (font.Height)
        ApplyFontHeight(widget, font.Height);
}
