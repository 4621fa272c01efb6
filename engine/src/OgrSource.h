#pragma once

#include <string>

#include "DataSourceText.h"
#include "LayerData.h"

namespace engine::detail {

/// Loads a vector layer through OGR: coverages (AVCBin), CAD drawings (DXF, DGN, DWG) filtered
/// by entity kind, and any other vector file (GeoPackage, GeoJSON, E00, ...). Geometry goes into
/// packed storage; attributes are copied into memory (these sources have no cheap random
/// access). False with `error` when nothing usable was found.
bool LoadOgr(const DataSourceText& source, LayerData& data, std::string& error);

}  // namespace engine::detail
