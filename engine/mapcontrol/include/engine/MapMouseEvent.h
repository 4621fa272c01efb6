#pragma once

#include <QPointF>
#include <Qt>

#include "engine/Shapes.h"

namespace engine {

/// A mouse action on a `Map` as its owner sees it: the map point under the pointer, the widget
/// position in pixels, the button that changed and the buttons and keys held. The control's own
/// units never leave it.
struct MapMouseEvent {
    Point map;
    QPointF pixel;
    /// The button pressed, released or double-clicked; none for a move.
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

}  // namespace engine
