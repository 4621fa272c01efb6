#pragma once

#include <QColor>

#include <cstdint>

namespace engine {

/// Colours travel through the engine as 24-bit numbers blue × 65536 + green × 256 + red (red in
/// the low byte). These two helpers are the only place where that layout meets QColor; bits
/// above the low 24 are ignored.
QColor ToQColor(std::uint32_t color);
std::uint32_t FromQColor(const QColor& color);

}  // namespace engine
