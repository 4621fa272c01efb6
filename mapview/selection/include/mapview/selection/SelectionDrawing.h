#pragma once

#include <QObject>

#include <cstdint>
#include <optional>
#include <span>

#include "engine/Symbol.h"

class QPainter;

namespace engine {
class MapLayer;
class MapTransform;
}  // namespace engine

namespace korvalen {

class MapController;
class SelectionModel;

// The colours and fill styles of the selection (the settings ColorSeleccio, EstilSeleccio,
// ColorSeleccioActual and EstilSeleccioActual).
struct SelectionStyle {
    std::uint32_t Color = 0x00FFFF;
    int FillStyle = 8;
    std::uint32_t CurrentColor = 0xFF00FF;
    int CurrentFillStyle = 8;

    // The style of the user's settings.
    static SelectionStyle FromSettings();
};

// The symbol the selection of a layer is drawn with: a copy of the layer's own symbol in the
// selection colour, 5 pixels larger; polygons filled in the selection's fill style without
// outline. `current` gives the current element's colour and fill style.
engine::Symbol SelectionSymbol(const engine::MapLayer& layer, const SelectionStyle& style,
                               bool current);

// Draws the selected rows of `layer` over a map picture, the current element last and in its
// own colour. Only what lies in view is drawn, in one pass over the rows; points that fall on
// the same pixel are stamped once.
void DrawSelectedFeatures(QPainter& painter, const engine::MapTransform& transform,
                          const engine::MapLayer& layer, std::span<const std::uint32_t> rows,
                          std::optional<std::uint32_t> current, const SelectionStyle& style);

// Keeps the selection drawn on the main map: on top of every full redraw, and again (from the
// layers' kept pictures, without reading the layers) whenever the selection or its current
// element changes.
class SelectionDrawing : public QObject {
    Q_OBJECT

public:
    SelectionDrawing(SelectionModel& selection, MapController& controller,
                     QObject* parent = nullptr);

    // Draws the selection onto the picture the main map is making; nothing outside a redraw.
    void DrawSelection();

private:
    void Redraw();

    SelectionModel& selection_;
    MapController& controller_;
};

}  // namespace korvalen
