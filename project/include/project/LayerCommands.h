#pragma once

#include <QString>

namespace korvalen {

// Switches a layer's visibility from the layer manager or a command: flips
// the record's `visible`, applies the scale range to the map layer, swaps the
// layer's picture in the layer manager, clears the selection when the layer
// holds it, marks the project modified and redraws the map. False when there
// is no such layer.
bool ToggleLayerVisibility(const QString& layerId);

// Applies the scale-range rule to every layer at the current scale
// (`Session().CurrentScale`); used after the scale changes.
void ApplyScaleVisibility();

// The command "remove": asks (text 1720) and removes the active layer, with
// the messages 1660 (no active layer) and 1661 (locked). Closes the project
// when the last layer goes. False when nothing was removed.
bool RemoveActiveLayer();

// Removes a layer from the map and the registry without asking (force = also
// locked layers). False when there is no such layer or it is locked.
bool RemoveLayer(const QString& layerId, bool force);

// Marks the project modified.
void MarkModified();

}  // namespace korvalen
