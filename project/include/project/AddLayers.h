#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace engine {
class Layers;
}

namespace korvalen {

// CAD sub-layer kinds (`LayerRecord::cadType`, key "TipusCAD").
enum CadKind : int {
    CadAll = 0,
    CadPoints = 1,
    CadLines = 2,
    CadAreas = 3,
    CadTexts = 4,
    CadNone = 5  // dialog cancelled, or not a CAD layer
};

// Kinds of layer files, by extension.
enum class LayerFileKind { None, Shapefile, Coverage, Cad, Image };

// The kind of a layer file by its extension (without regard to case).
LayerFileKind LayerFileKindOf(const QString& path);

// Whether a file is a project (plain or compressed), which a drop opens
// rather than adds as a layer.
bool IsProjectFile(const QString& path);

// The map engine's data-source text for a layer file: the path itself for
// shapefiles and images, "[arc]" + coverage folder + "." + table kind (+ sub
// class) for coverages, the CAD prefix of `cadType` + path for drawings. ""
// for other extensions or a CAD kind outside 0 … 4. Paths keep their letter
// case and use "/" (a lower-cased path would not open on this file system).
QString DataSourceText(const QString& path, int cadType);

// One entry of the open-layer dialog's filter: its caption (a text of the
// language library with the patterns shown) and its patterns.
struct FileFilterEntry {
    QString caption;
    QStringList patterns;
};
// The thirteen entries in their order, in the current language.
QVector<FileFilterEntry> LayerFileFilterEntries();
// The same as a QFileDialog filter ("caption (patterns)" joined by ";;").
QString LayerFileFilter();

// The identifier for a new layer the engine named `engineName`: the name, a
// space and "(n)" with the smallest n ≥ 1 that no layer of `layers` is called
// (without regard to case).
QString UniqueLayerId(const engine::Layers& layers, const QString& engineName);

// Asks the CAD sub-layer kind with the dialog frmCAD: 1 … 4, or 5 when cancelled.
int AskCadType(QWidget* owner = nullptr);

// The open-layer dialog (title 1682, the filter above, several files) and
// AddLayerFromFile for each chosen file in order.
void AddLayersDialog(QWidget* owner = nullptr);

// Adds the layer of a file on top of the main map, hidden, with a unique
// identifier. `path` is replaced by its normalised form (absolute, real letter
// case); `cadType` 0 asks the user for drawings and is replaced by the answer.
// Answers the identifier, or "" (messages 1600, 1601, 1604 as the case is).
QString AddMapLayer(QString& path, int& cadType);
// The same; with askCadType false a kind of 0 opens every entity of a drawing
// (a stored "TipusCAD" of 0) instead of asking.
QString AddMapLayer(QString& path, int& cadType, bool askCadType);

// AddMapLayer, then the layer's record from its documentation file (.djk)
// when there is one, else with default settings; rebuilds the layer manager,
// marks the project modified, and for the first layer of the view enables
// the layer commands. Answers the identifier, or "".
QString AddLayerFromFile(const QString& path);

// Files and folders dropped on the map, in order: project files (.pjk, .zjk,
// .rjk, any letter case) open as projects, folders add their files and then
// their sub-folders (names starting with "." skipped), other files are added
// as layers.
void AddDroppedFiles(const QStringList& paths);
void AddFolder(const QString& folder);

}  // namespace korvalen
