#pragma once

#include "mapview/MapViewQueries.h"

namespace korvalen {

class ProjectDocument;

// The main window's answers to the map controller: the value raster of the project's layers,
// the selection extent (none until features can be selected) and overview layers opened from
// the files of the project's layers.
class MainMapQueries : public MapViewQueries {
public:
    explicit MainMapQueries(const ProjectDocument& document) : document_(document) {}

    std::optional<QString> RasterValueAt(const engine::Point& point) override;
    std::optional<engine::Rectangle> SelectionExtent() override;
    std::unique_ptr<engine::Layer> OverviewLayerFor(const QString& name) override;

private:
    const ProjectDocument& document_;
};

}  // namespace korvalen
