#pragma once

#include <QString>

#include <optional>

namespace korvalen {

class clsINI;
struct LayerRecord;

// Attaches the value raster of an image layer to record n: `valueFile` when it
// is a grid (.dat) or a 256-colour bitmap, else the grid of the image's base
// name + ".dat", else the image itself when it is a 256-colour .bmp. The file
// stays open in the record. False when none was found (kind 0).
bool AttachValueRaster(int n, const QString& imageFile, const QString& valueFile);
bool AttachValueRaster(LayerRecord& record, const QString& imageFile, const QString& valueFile);

// The value of record n's value raster at a map point: the grid value, or the
// bitmap's palette index; nothing outside the raster or without one.
std::optional<double> ReadValueAt(int n, double x, double y);

// Makes the record of a layer just added (`id`, data file `layerFile`) from
// its documentation file (the data file's name with the extension "djk"),
// when there is one; reports 1697 when it cannot be read (the layer stays).
// False when there is no documentation file (no record was made).
bool ReadDocumentationFile(const QString& id, const QString& layerFile);

}  // namespace korvalen
