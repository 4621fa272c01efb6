#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// A font description, as symbols and labels carry it.
struct Font {
    std::string Name = "Arial";
    double Size = 10.0;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
};

/// Kinds of symbols (`Symbol::SymbolType`).
enum class SymbolKind : int { Marker = 0, Line = 1, Fill = 2 };

/// How a vector layer's features are drawn when no renderer says otherwise. Plain data;
/// colours are 24-bit numbers blue × 65536 + green × 256 + red. `Style` is the marker, line or
/// fill style number of the symbol kind; `CharacterIndex` and `Font` describe true-type
/// markers, and `CenterOnAscent` tells whether such a marker was set to centre on the
/// character's ascent (kept for the project file; the painter always centres the glyph's
/// box); `Rotation` is in degrees.
struct Symbol {
    int SymbolType = static_cast<int>(SymbolKind::Marker);
    std::uint32_t Color = 0;
    int CharacterIndex = 0;
    bool CenterOnAscent = false;
    std::uint32_t OutlineColor = 0;
    bool Outline = true;
    int Size = 1;
    int Style = 0;
    engine::Font Font;
    double Rotation = 0.0;
};

/// How label texts are drawn.
struct TextSymbol {
    std::uint32_t Color = 0;
    double Rotation = 0.0;
    double Height = 0.0;  // map units; 0 lets the font size decide
    bool Fitted = false;
    int HorizontalAlignment = 0;
    int VerticalAlignment = 0;
    engine::Font Font;
};

}  // namespace engine
