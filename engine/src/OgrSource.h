#pragma once

#include <string>

#include "DataSourceText.h"
#include "LayerData.h"

namespace engine::detail {

/// Loads a vector layer through OGR: coverages (AVCBin), CAD drawings (DXF, DGN, DWG) filtered
/// by entity kind, and any other vector file (GeoPackage, GeoJSON, E00, ...). Geometry goes into
/// packed storage; attributes are copied into memory (these sources have no cheap random
/// access). False with `error` when nothing usable was found. `fileDriver` names the only OGR
/// driver a plain file may be read with (a .shp must not be taken for another format that
/// merely recognises its bytes); null lets OGR choose.
bool LoadOgr(const DataSourceText& source, LayerData& data, std::string& error,
             const char* fileDriver = nullptr);

}  // namespace engine::detail
