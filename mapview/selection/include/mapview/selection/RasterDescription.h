#pragma once

#include <QString>

namespace korvalen {

class ProjectDocument;
struct LayerRecord;

// The description of a value of an image layer's value raster: the second field of the record
// of the layer's description table whose first field holds the value rounded to a whole number;
// "" when the layer has no open table, no such record or the record has one field.
QString RasterDescription(ProjectDocument& document, LayerRecord& record, double value);

}  // namespace korvalen
