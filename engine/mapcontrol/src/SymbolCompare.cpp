/*
 * Tests fonts, symbols and text symbols for equality by comparing each listed field exactly,
 * doubles included. Renderers are compared through their own Equals.
 */
#include "engine/SymbolCompare.h"

namespace engine {

bool SameFont(const Font& a, const Font& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic &&
           a.Underline == b.Underline && a.Strikethrough == b.Strikethrough;
}

bool SameSymbol(const Symbol& a, const Symbol& b) {
    return a.SymbolType == b.SymbolType && a.Color == b.Color &&
           a.CharacterIndex == b.CharacterIndex && a.CenterOnAscent == b.CenterOnAscent &&
           a.OutlineColor == b.OutlineColor && a.Outline == b.Outline && a.Size == b.Size &&
           a.Style == b.Style && a.Rotation == b.Rotation && SameFont(a.Font, b.Font);
}

bool SameTextSymbol(const TextSymbol& a, const TextSymbol& b) {
    return a.Color == b.Color && a.Rotation == b.Rotation && a.Height == b.Height &&
           a.Fitted == b.Fitted && a.HorizontalAlignment == b.HorizontalAlignment &&
           a.VerticalAlignment == b.VerticalAlignment && SameFont(a.Font, b.Font);
}

bool SameRenderer(const Renderer* a, const Renderer* b) {
    // Two null renderers count as equal, and a null renderer never equals a non-null one.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->Equals(*b);
}

}  // namespace engine
