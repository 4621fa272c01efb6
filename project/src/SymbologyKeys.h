#pragma once

// Layer symbology keys: symbols, renderers and labels of a vector layer as
// keys of a layer section. Used by the layer settings reader and writer.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "engine/Symbol.h"

namespace engine {
class MapLayer;
}

namespace korvalen {

class clsINI;
struct LayerRecord;
class ImageList;

// A colour stored as a number: its low 24 bits, negative numbers taken as
// their 32-bit two's complement as the Windows program wrote them; 0 for
// numbers out of that range and for text that is not a number.
std::uint32_t ColourFromNumber(double value);

// The distinct texts of a field's values (an empty or missing value is the
// empty text), in ascending order without regard to case ("10" before "9").
QStringList DistinctFieldTexts(const engine::MapLayer& layer, const QString& field);

// A symbol list ("Symbol" + n) read into `symbol` (only the items present
// are set) in the form of project version `version`. `legend` and `value`
// receive the legend text and the class value. False when the text is empty.
// A double quote inside a legend text is written as "%34": a bare one would
// make the reader take the rest of the list for the legend.
bool ReadSymbolList(const QString& text, int version, engine::Symbol& symbol, QString* legend,
                    QString* value);
QString WriteSymbolList(const engine::Symbol& symbol, const QString& legend, const QString& value);

// A text symbol list ("TextSymbol" + n); `value` receives item 13.
bool ReadTextSymbolList(const QString& text, engine::TextSymbol& symbol, QString* value);
QString WriteTextSymbolList(const engine::TextSymbol& symbol, const QString* value);

// The layer's single symbol from "Tipus", "Symbol0" or the older separate
// keys; answers the legend text of the single symbol.
QString ReadSingleSymbol(const clsINI& ini, engine::MapLayer& layer, const QString& layerFile,
                         int version);
// The renderer of the record's kind, the legend and the labels. False when
// the section cannot be read (dot density without its keys, a label class
// value that is not a number).
bool ReadRendererAndLabels(const clsINI& ini, engine::MapLayer& layer, LayerRecord& record,
                           const QString& singleLegend, int version);
// "Tipus", "Symbol0", the renderer keys, "Labeled", "LblDynamic" and the label keys.
bool WriteSymbology(clsINI& ini, const engine::MapLayer& layer, const LayerRecord& record);

// Remakes the legend pictures of a layer from its renderer (one per class) or
// its single symbol.
void MakeLegendPictures(ImageList& images, const engine::MapLayer& layer,
                        const LayerRecord& record);

}  // namespace korvalen
