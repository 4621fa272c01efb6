#pragma once

#include <QString>

namespace korvalen {

// What a value of the information window links to, or "" when it is no link. The value is
// trimmed first; then:
// - a text beginning with "http://" (the scheme in any letter case) links to itself;
// - otherwise the text as a path beside the layer's data file (`layerFile`, which may be a
//   data-source text such as "[CAD]drawing.dxf"), then beside the project file
//   (`projectFile`, "" for an unsaved project): the first that names an existing file links
//   to that path. Folders are never links.
QString LinkTarget(const QString& value, const QString& layerFile, const QString& projectFile);

// The folder of a layer's data file; data-source texts such as "[arc]..." or "[CAD]..." keep
// their path after the bracket. "" when there is no path.
QString LayerFolder(const QString& layerFile);

}  // namespace korvalen
