#pragma once

#include <string>

namespace engine::detail {

/// A vector data-source text taken apart.
struct DataSourceText {
    enum class Kind { File, Coverage, Cad };
    /// CAD entity kinds of "[CAD]", "[CADPoint]", "[CADLine]", "[CADArea]", "[CADText]".
    enum class CadKind { All = 0, Point = 1, Line = 2, Area = 3, Text = 4 };

    Kind kind = Kind::File;
    std::string path;      // the file, or the coverage folder
    std::string table;     // coverages: "aat", "pat", "nat", "txt", "tat", "rat", ...
    std::string subclass;  // coverages: the subclass of tat/pat/rat tables
    CadKind cad = CadKind::All;
};

/// Reads "[arc]folder/cover.patsub", "[CADLine]drawing.dxf" or a plain path. The path keeps
/// its letters; "\" becomes "/".
DataSourceText ParseDataSourceText(const std::string& text);

}  // namespace engine::detail
