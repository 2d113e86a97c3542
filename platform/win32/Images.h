#pragma once

// The pictures the program draws itself.

#include <windows.h>

// The close glyph, a cross, in the given colour on a transparent square of the given size, as an
// icon with an alpha channel. The caller owns it.
HICON CloseGlyph(COLORREF colour, int size);
