#pragma once

#include <string>

#include "LayerData.h"

namespace engine::detail {

/// Loads a shapefile's geometry from the .shp (using the .shx offsets when that file is sound,
/// reading record after record otherwise) into `data`, and opens its .dbf in place. Records that
/// are damaged or cut off read as features without geometry; records past the end of a
/// truncated .shp are dropped. A missing .dbf leaves the layer without attribute fields; a .dbf
/// with fewer records gives missing values to the rest. False (with `error`) when the .shp is
/// not a shapefile or holds no shape type the engine knows.
bool LoadShapefile(const std::string& shpPath, LayerData& data, std::string& error);

}  // namespace engine::detail
