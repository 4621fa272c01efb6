#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "engine/Shapes.h"

namespace engine {
class Layer;
}

namespace korvalen {

// What the map controller must ask of the subsystems around it: the value raster, the
// selection and the layers of the project live above or beside mapview, and each question needs
// an answer at once, which a signal cannot give. The owner of the controller implements it.
class MapViewQueries {
public:
    virtual ~MapViewQueries() = default;

    // The value of the queryable value raster at a map point, as shown in the coordinate panel;
    // nothing when there is no such raster or no value there.
    virtual std::optional<QString> RasterValueAt(const engine::Point& point) = 0;
    // The extent of the current selection; nothing when it is empty.
    virtual std::optional<engine::Rectangle> SelectionExtent() = 0;
    // A layer for the overview map made from the main map's layer `name`, opened from the same
    // file; nullptr when there is none or it cannot be opened.
    virtual std::unique_ptr<engine::Layer> OverviewLayerFor(const QString& name) = 0;
};

}  // namespace korvalen
