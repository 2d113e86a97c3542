#pragma once

#include "Types.h"

class QWidget;

// Gives a widget a font as a definition names it. Heights are pixel heights, so the layout keeps
// its proportions at any logical DPI. A family the desktop lacks gives way to the one it would
// be drawn with anyway.
void ApplyFont(QWidget& widget, const TFont& font);

// Sets the pixel height of the widget's font, with the same family rule.
void ApplyFontHeight(QWidget& widget, int pixelHeight);
