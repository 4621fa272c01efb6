#pragma once

#include "engine/Symbol.h"

namespace engine {

/// Copies the properties that a symbol of `source`'s kind uses into `target`: the kind, colour,
/// size (0 becomes 1, so that the copy is drawn) and style of every kind; the outline of fills;
/// the outline, character, font and rotation of markers. Lines carry only the common ones.
/// Selection drawing, legends and the symbol editor start from such copies.
inline void SymbolCopy(const Symbol& source, Symbol& target) {
    target.SymbolType = source.SymbolType;
    target.Color = source.Color;
    target.Size = source.Size == 0 ? 1 : source.Size;
    target.Style = source.Style;
    if (source.SymbolType == static_cast<int>(SymbolKind::Fill)) {
        target.Outline = source.Outline;
        target.OutlineColor = source.OutlineColor;
    } else if (source.SymbolType == static_cast<int>(SymbolKind::Marker)) {
        target.Outline = source.Outline;
        target.OutlineColor = source.OutlineColor;
        target.CharacterIndex = source.CharacterIndex;
        target.Font = source.Font;
        target.Rotation = source.Rotation;
    }
}

/// A new symbol made like `source` by `SymbolCopy`; a default symbol when `source` is of no
/// known kind.
inline Symbol NewSymbolLike(const Symbol& source) {
    Symbol symbol;
    const int kind = source.SymbolType;
    if (kind >= static_cast<int>(SymbolKind::Marker) &&
        kind <= static_cast<int>(SymbolKind::Fill)) {
        SymbolCopy(source, symbol);
    }
    return symbol;
}

}  // namespace engine
