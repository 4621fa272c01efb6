#pragma once

#include "mapview/MapViewQueries.h"

namespace korvalen {

class ProjectDocument;
class SelectionModel;

// The main window's answers to the map controller: the value raster of the project's layers,
// the selection extent and overview layers opened from the files of the project's layers.
class MainMapQueries : public MapViewQueries {
public:
    explicit MainMapQueries(const ProjectDocument& document) : document_(document) {}
    // The selection whose extent the zooms ask for (nullptr: none).
    void SetSelection(const SelectionModel* selection) { selection_ = selection; }

    std::optional<QString> RasterValueAt(const engine::Point& point) override;
    std::optional<engine::Rectangle> SelectionExtent() override;
    std::unique_ptr<engine::Layer> OverviewLayerFor(const QString& name) override;

private:
    const ProjectDocument& document_;
    const SelectionModel* selection_ = nullptr;
};

}  // namespace korvalen
