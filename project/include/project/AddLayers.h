#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace engine {
class Layers;
}

namespace korvalen {

class ProjectDocument;
class UserInteraction;
struct LayerRecord;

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
int AskCadType(UserInteraction& ui);

// The open-layer dialog (title 1682, the filter above, several files) and
// AddLayerFromFile for each chosen file in order.
void AddLayersDialog(ProjectDocument& document, UserInteraction& ui);

// Adds the layer of a file on top of the document's map, hidden, with a
// unique identifier, and answers its record (still without settings), or
// nullptr (messages 1600, 1601, 1604 as the case is). `path` is replaced by
// its normalised form (absolute, real letter case); a `cadType` of 0 asks the
// user for drawings when `askCadType` is true, and is replaced by the answer;
// with askCadType false it opens every entity of a drawing (a stored
// "TipusCAD" of 0).
LayerRecord* AddMapLayer(ProjectDocument& document, UserInteraction& ui, QString& path,
                         int& cadType, bool askCadType = true);

// AddMapLayer, then the layer's settings from its documentation file (.djk)
// when there is one, else the defaults; marks the project modified, and for
// the first layer of the view applies the scale rule and emits the
// document's `firstLayerAdded`. Answers the record, or nullptr.
LayerRecord* AddLayerFromFile(ProjectDocument& document, UserInteraction& ui, const QString& path);

// Files and folders dropped on the map, in order: project files (.pjk, .zjk,
// .rjk, any letter case) open as projects, folders add their files and then
// their sub-folders (names starting with "." skipped), other files are added
// as layers.
void AddDroppedFiles(ProjectDocument& document, UserInteraction& ui, const QStringList& paths);
void AddFolder(ProjectDocument& document, UserInteraction& ui, const QString& folder);

}  // namespace korvalen
