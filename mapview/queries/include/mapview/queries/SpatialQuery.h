#pragma once

#include <optional>
#include <vector>

namespace korvalen {

class Progress;
class SelectionModel;
struct LayerRecord;

// A relation the spatial query offers: its text id and its number, a search method of
// `engine::MapLayer::SearchShape` or kDistanceRelation.
struct SpatialRelation {
    int textId = 0;
    int number = 0;
};

inline constexpr int kDistanceRelation = -1;

// The relations offered between a destination and an origin layer of the given engine shape
// types (21 points, 22 lines, 23 polygons, 24 multipoints), in the order of the table that
// defines them; the dialog's list sorts them by their texts.
std::vector<SpatialRelation> RelationsFor(int destinationShape, int originShape);

// What the dialog asks for: the features of `destination` that stand in `relation` to the
// features of `origin` (the selected ones when `origin` holds the selection).
struct SpatialQueryRequest {
    LayerRecord* destination = nullptr;
    LayerRecord* origin = nullptr;
    int relation = 6;
    double distance = 0.0;
};

// Runs the query with the window's progress bar and Cancel button, letting pending events run
// as it goes; its result (what was found up to a Cancel) replaces the selection. Answers the
// number of features found, or nothing when the layers are not vector layers.
std::optional<int> RunSpatialQuery(const SpatialQueryRequest& request, SelectionModel& selection,
                                   Progress& progress);

}  // namespace korvalen
