#pragma once

namespace engine {

/// Style numbers of marker symbols (`Symbol::Style` when `SymbolType` is 0).
enum class MarkerStyle : int { Circle = 0, Square = 1, Triangle = 2, Cross = 3, Character = 4 };

/// Style numbers of line symbols (`Symbol::Style` when `SymbolType` is 1).
enum class LineStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

/// Style numbers of fill symbols (`Symbol::Style` when `SymbolType` is 2).
enum class FillStyle : int {
    Solid = 0,
    Transparent = 1,
    Horizontal = 2,
    Vertical = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7,
    LightGray = 8,
    Gray = 9,
    DarkGray = 10,
};

/// Number of styles of each symbol type: 11 for fills, 5 for markers and lines.
constexpr int StyleCount(int symbolType) {
    return symbolType == 2 ? 11 : 5;
}

/// The style number itself when it is valid for the symbol type, otherwise 0.
constexpr int ValidStyle(int symbolType, int style) {
    return style >= 0 && style < StyleCount(symbolType) ? style : 0;
}

}  // namespace engine
