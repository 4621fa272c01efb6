#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "engine/Shapes.h"

namespace korvalen {

// Entry points of the subsystems that the main window's commands and map
// events call but that live outside the window shell: the selection and its
// searches, the information window, attribute tables, rendering and label
// dialogs, printing and export, compressed projects, running copies, the
// Options dialog, map tips and ECW layers. Each subsystem fills its entries
// once at start-up. A command whose entry is still empty shows
// NotAvailableNotice instead of acting; hooks of map events that are empty
// are skipped silently.
struct ShellServices {
    // --- selection (feature search, selection model) ---
    // Search started by a selection tool (codes 6 to 10) or the hyperlink tool
    // (12) at a main-map position in twips; add: extend the selection.
    std::function<void(double x, double y, int tool, bool add)> FeatureSearch;
    // "selall": every feature of a layer becomes the selection.
    std::function<void(const QString& layer)> SelectAll;
    // "restore" and the layer code: the selection is cleared.
    std::function<void()> ClearSelection;
    // Number of selected features and their extent (nothing when empty).
    std::function<int()> SelectionCount;
    std::function<std::optional<engine::Rectangle>()> SelectionExtent;
    // Draws the selection on the main map (after each full redraw).
    std::function<void()> DrawSelection;
    // "dbase": writes the selection to a dBase file; true on success.
    std::function<bool(const QString& file)> ExportSelection;

    // --- information window and attribute tables ---
    // "info": show the selection in the information window / hide it.
    std::function<void()> ShowInformation;
    std::function<void()> HideInformation;
    // "table": bring the attribute table of a layer forward or open it.
    std::function<void(const QString& layer)> ShowTable;
    // The selection changed: attribute tables mark it again.
    std::function<void(const QString& layer)> MarkTableSelection;

    // --- dialogs of layers ---
    std::function<void(const QString& layer)> LayerProperties;  // "properties"
    std::function<void(const QString& layer)> RenderingDialog;  // "layers"
    std::function<void(const QString& layer)> LabelsDialog;     // "labels"
    // Label heights before vector layer `index` of the main map is drawn.
    std::function<void(int index)> BeforeLayerDraw;

    // --- queries ---
    std::function<void()> AttributeQuery;  // "find"
    std::function<void()> SpatialQuery;    // "selbylayer"

    // --- print and export ---
    // "print": printer choice and print layout.
    std::function<void()> Print;
    // "saveBMP": the main map as a bitmap with its world file; true on success.
    std::function<bool(const QString& file)> ExportBitmap;

    // --- project file ---
    // "save" (saveAs false: the project's own path when it has one) and
    // "saveas": asks the path when needed and writes the project; true when
    // it was written. Also the "Yes" of the save-changes question.
    std::function<bool(bool saveAs)> SaveProject;

    // --- compressed projects ---
    // "zjk": a compressed copy of a saved project; true on success.
    std::function<bool(const QString& project, const QString& archive)> CompressProject;

    // --- running copies and synchronisation ---
    // Sends a message ("HOLA", "HOLA?", "ADEU" ...) to every known copy.
    std::function<void(const QString& verb)> TellCopies;
    std::function<int()> OtherCopiesCount;
    std::function<void()> SynchronisationDialog;  // "sincr"
    // The main map shows a new view: synchronised copies follow.
    std::function<void()> ViewChanged;

    // --- options, map tips, ECW layers ---
    std::function<void()> OptionsDialog;  // "options"
    // "tip": on shows the map-tips dialog, off switches the tips off.
    std::function<void(bool on)> MapTips;
    std::function<void(double x, double y)> TipMouseMove;
    std::function<void()> EcwManager;  // "ecw"
};

// The entry points of the process.
ShellServices& Services();

}  // namespace korvalen
