#pragma once

namespace engine {

/// Alignment numbers of `TextSymbol::HorizontalAlignment` and `VerticalAlignment`: where the
/// text lies against its anchor point. Horizontal: Left = the text begins at the point, Right =
/// it ends there, Center = centred on it. Vertical: Top = the text's top is at the point (the
/// text hangs below it), Bottom = its bottom is there, Center = centred. Any other number
/// centres the text.
enum class TextAlignment : int { Bottom = 1, Top = 2, Right = 3, Left = 4, Center = 5 };

}  // namespace engine
