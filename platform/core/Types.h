#pragma once

// Geometry in the form's own pixels (those of the definition, at 96 pixels per inch), and fonts.

struct TSize
{
    int Width = 0, Height = 0;

    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect
{
    int Left = 0, Top = 0, Width = 0, Height = 0;

    int Right() const { return Left + Width; }  // the first column past the rectangle
    int Bottom() const { return Top + Height; } // the first row past the rectangle
    TSize Size() const { return {Width, Height}; }

    friend bool operator==(const TRect&, const TRect&) = default;
};

// A font as a definition gives it; no name or a zero height leaves that to the desktop.
struct TFont
{
    const char* Name = nullptr;
    int Height = 0; // in pixels
    bool Bold = false;
};
