#pragma once

namespace engine {
class Map;
}

namespace korvalen {

struct LayerRecord;

// Whether a layer is drawn at scale denominator `scale`: its switch is on and
// the scale lies within its range (-1: no limit on that side). The main
// window, the overview map, printing and --render all decide by this.
bool DrawnAtScale(const LayerRecord& record, double scale);

// The scale denominator a map shows now: its extent's width over the
// control's width; 0 while the map has no layer or no width.
double ViewScale(const engine::Map& map);

}  // namespace korvalen
