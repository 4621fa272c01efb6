#pragma once

#include <QString>

#include <optional>

namespace korvalen {

class clsINI;
class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// Attaches the value raster of an image layer to its record: `valueFile` when
// it is a grid (.dat) or a 256-colour bitmap, else the grid of the image's
// base name + ".dat", else the image itself when it is a 256-colour .bmp. The
// file stays open in the record. False when none was found (kind 0).
bool AttachValueRaster(LayerRecord& record, const QString& imageFile, const QString& valueFile);

// Attaches the dBase file `path` to an image layer's values: `dbFile` becomes
// the path and `dbOpened` whether the file opens as a dBase table (answered).
bool AttachDbaseFile(LayerRecord& record, const QString& path);

// The value of a record's value raster at a map point: the grid value, or the
// bitmap's palette index; nothing outside the raster or without one.
std::optional<double> ReadValueAt(LayerRecord& record, double x, double y);

// Reads the settings of a layer just added (`record`, with data file
// `layerFile`) from the current section of `ini`, as project version
// `version`: fills the record and sets the engine layer's symbol, renderer,
// labels, transparency and switch. False when a step failed (what was read
// until then stays); the caller reports 1697.
bool ReadLayerSettings(ProjectDocument& document, const clsINI& ini, LayerRecord& record,
                       const QString& layerFile, int version);

// Writes the settings of a layer into the current section of `ini`. Paths are
// written relative to the folder of the layer's data file. False when the
// record has no engine layer or the file could not be written.
bool WriteLayerSettings(clsINI& ini, const LayerRecord& record);

// The documentation file of a data file: its name with the extension "djk".
QString DocumentationPath(const QString& layerFile);

// Writes the documentation file of a layer (the button of the properties
// dialog): replaces the file with the layer's settings in section "DATA",
// then shows 1441 (title 1442) or the error 1440. True when written.
bool WriteDocumentationFile(const LayerRecord& record, UserInteraction& ui);

// Reads the settings of a layer just added (`record`, data file `layerFile`)
// from its documentation file (the data file's name with the extension
// "djk"), when there is one; reports 1697 when it cannot be read (the layer
// stays). False when there is no documentation file (nothing was read).
bool ReadDocumentationFile(ProjectDocument& document, UserInteraction& ui, LayerRecord& record,
                           const QString& layerFile);

}  // namespace korvalen
