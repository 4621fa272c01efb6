#pragma once

#include "mapview/MapViewQueries.h"

namespace korvalen {

// The main window's answers to the map controller: the value raster of the layer registry, the
// selection extent (none until features can be selected) and overview layers opened from the
// registry's files.
class MainMapQueries : public MapViewQueries {
public:
    std::optional<QString> RasterValueAt(const engine::Point& point) override;
    std::optional<engine::Rectangle> SelectionExtent() override;
    std::unique_ptr<engine::Layer> OverviewLayerFor(const QString& name) override;
};

}  // namespace korvalen
