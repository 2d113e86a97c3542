#pragma once

// Fonts as the page draws them, and text measured in them.

#include "Types.h"
#include "web/Page.h"

#include <optional>

// Gives the element a font as a definition names it. A family the system lacks gives way to the
// one the browser would draw it in anyway: "MS Sans Serif" is tried first, then its TrueType
// successor, then the system's sans-serif face. What the font leaves open is inherited.
void ApplyFont(const val& element, const TFont& font);

// The font an element draws in that has the control's own font, if any, inside the form's
// element: each part the control's font leaves open comes from the form's, as the page inherits
// it.
TFont InheritedFont(const std::optional<TFont>& own, const TFont& form);

// The size a text needs in the element's font, in CSS pixels, rounded up: its advance, and the
// font's ascent and descent. Measured apart from the page's layout, so it is the same at any
// zoom and pixel ratio. A stretch below 100 narrows the font to that per cent of its width.
// The font is the one the element draws in (InheritedFont); what it leaves open is read from
// the element's style.
TSize TextSize(const val& element, const TFont& font, const AnsiString& text, int stretch = 100);
