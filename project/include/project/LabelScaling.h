#pragma once

#include <optional>

namespace engine {
class Map;
class Renderer;
struct TextSymbol;
}  // namespace engine

namespace korvalen {

struct LayerRecord;

// The text symbol a layer's labels are drawn with: the label placer's default
// symbol, or symbol 0 of a label renderer; nullptr for any other renderer.
engine::TextSymbol* LabelTextSymbol(engine::Renderer* renderer);

// The height in map units given to labels of `fontSize` points when they are
// applied at scale 1:`scale` (fontSize × scale / 4000: 10 points at 1:25,000
// is 62.5). 0 when either number is not a positive finite one.
double LabelHeightAtScale(double fontSize, double scale);

// The height in map units that shows labels of `fontSize` points at that size
// on the screen, for a map showing `mapHeight` map units over a control of
// `controlTwips` twips. 0 when the numbers give no positive finite height.
double ScreenLabelHeight(double fontSize, double mapHeight, double controlTwips);

// Before a layer is drawn: the labels of a shown vector layer whose record
// asks for rescaling (`labeled` and `labelAutoScale`) get the height that
// keeps their font size on the screen at the map's current extent. Answers
// the height they had, when it changed.
std::optional<double> RescaleLabels(LayerRecord& record, const engine::Map& map);
// After the layer is drawn: its labels get back the height they had, so that
// the layer's settings (and the project file) keep the height they were
// applied with and the layer's picture stays valid for the next drawing.
void RestoreLabelHeight(LayerRecord& record, double height);

}  // namespace korvalen
