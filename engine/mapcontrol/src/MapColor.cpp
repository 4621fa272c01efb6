/*
 * Converts between colours packed as integers with red in the lowest byte, then green and blue,
 * and QColor.
 */
#include "engine/MapColor.h"

namespace engine {

QColor ToQColor(std::uint32_t color) {
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

std::uint32_t FromQColor(const QColor& color) {
    // Converted to RGB first so colours in other specs still give their RGB bytes; alpha is
    // dropped.
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

}  // namespace engine
