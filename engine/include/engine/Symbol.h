#pragma once

#include <algorithm>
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

/// The kind of symbol that draws features of a shape type (`MapLayer::ShapeType`): lines for
/// 22, fills for 23, markers for points, multipoints and anything else.
inline constexpr SymbolKind SymbolKindForShape(int shapeType) {
    return shapeType == 22 ? SymbolKind::Line
                           : (shapeType == 23 ? SymbolKind::Fill : SymbolKind::Marker);
}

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

/// The largest marker, line and dot size drawn, in pixels of a 96-dpi screen (a character
/// marker's size is in points and meets the same limit): more than a hand's width on any screen.
/// Sizes come from project files and fields unchecked; painters and renderers clamp to this
/// before any arithmetic.
inline constexpr int MaxSymbolSize = 512;
/// The largest text size, in points (4000 pixels of a 96-dpi screen, a text taller than the
/// largest screen), and the largest label height, in map units (the coordinate limit of
/// FiniteCoordinates.h: a taller label is taller than any map).
inline constexpr double MaxFontSize = 3000.0;
inline constexpr double MaxLabelHeight = 1e15;

/// `size` within 0 … `limit`; a NaN counts as 0.
inline double ClampedSize(double size, double limit) {
    return size > 0.0 ? std::min(size, limit) : 0.0;
}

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

/// Brings the sizes of a symbol read from a file within the limits above (negative sizes keep
/// their sign's meaning of "nothing": they become 0 only for fonts).
inline void ClampSizes(Symbol& symbol) {
    symbol.Size = std::clamp(symbol.Size, -MaxSymbolSize, MaxSymbolSize);
    symbol.Font.Size = ClampedSize(symbol.Font.Size, MaxFontSize);
}
inline void ClampSizes(TextSymbol& symbol) {
    symbol.Height = ClampedSize(symbol.Height, MaxLabelHeight);
    symbol.Font.Size = ClampedSize(symbol.Font.Size, MaxFontSize);
}

}  // namespace engine
