#pragma once

// Helpers that write small vector and raster files with GDAL/OGR for the engine tests.

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_api.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace enginetest {

/// A fresh empty folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct FieldSpec {
    std::string name;
    OGRFieldType type;
    int width = 0;
    int precision = 0;
    OGRFieldSubType subtype = OFSTNone;
};

using Cell = std::variant<std::monostate, int, double, std::string>;

struct FeatureSpec {
    std::string wkt;  // "" for no geometry
    std::vector<Cell> values;
    std::string style = "";  // OGR style string, e.g. LABEL(t:"text") for a CAD text
};

/// Writes a vector file with `driver` ("ESRI Shapefile", "GeoJSON", "GPKG", "DXF").
bool WriteVector(const std::string& path, const char* driver, OGRwkbGeometryType type,
                 const std::vector<FieldSpec>& fields, const std::vector<FeatureSpec>& features,
                 char** layerOptions = nullptr);

/// Truncates a file to `size` bytes.
void Truncate(const std::string& path, std::uintmax_t size);
/// Overwrites bytes of a file at `offset`.
void Patch(const std::string& path, std::size_t offset, const std::vector<unsigned char>& bytes);
/// Turns a one-character numeric dBase field into a logical one ('L'), writing 1 as T and 0 as F:
/// OGR writes Boolean shapefile fields as numbers.
void MakeDbfFieldLogical(const std::string& dbfPath, const std::string& field);
void WriteText(const std::string& path, const std::string& text);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace enginetest
