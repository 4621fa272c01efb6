#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvalen {

// What the layer and project code asks of the main window, which owns the
// menus, tools, selection and status bar. The window sets these once at
// start-up; any hook left empty does nothing, so the project code also runs
// without a window (tests, batch rendering).
struct ProjectHooks {
    // The map now holds layers (true: the first layer of the view arrived,
    // or a project was opened) or none (false: the project was closed). The
    // window enables or disables the commands that need layers.
    std::function<void(bool hasLayers)> EnableLayerCommands;
    // The first layer was added to an empty view: make the pointer tool current.
    std::function<void()> SelectPointerTool;
    // Recompute the current scale and the scale-dependent visibility of the
    // layers (the scale box, `SessionState::CurrentScale`).
    std::function<void()> UpdateScale;
    // The layer holds the selection and the selection must go.
    std::function<void()> ClearSelection;
    // A layer is about to lose its record: close its attribute table window.
    std::function<void(const QString& layerId)> CloseLayerWindows;
    // Run a command key through the dispatcher (the legend-row click runs "layers").
    std::function<void(const QString& key)> RunCommand;
    // Text of the status bar's message panel with its picture key ("info",
    // "alert", "" for none).
    std::function<void(const QString& text, const QString& imageKey)> ShowStatusMessage;
    // The project's identity changed (opened, saved under a name, closed):
    // set the caption and the recent-projects list.
    std::function<void()> ProjectChanged;
    // A layer's visibility was switched from the layer manager (map tips go off).
    std::function<void(const QString& layerId)> LayerVisibilityChanged;
    // A project file was loaded (merged or not): the recent-projects list and
    // the other running copies hear of it.
    std::function<void(const QString& path, bool merged)> ProjectLoaded;
    // Unpacks a compressed project (.zjk, .rjk) and answers the project file
    // inside it, or "" on failure. Empty: archives cannot be opened.
    std::function<QString(const QString& archive)> UnpackArchive;
    // Extent history of the view: forget it (the project was closed).
    std::function<void()> ClearExtentHistory;
    // Show or hide the layer manager panel and the overview map of a loaded
    // project (the command "showlayers", `SessionState::OverviewLayer`).
    std::function<void()> ApplyPanels;

    // Replacements of the dialogs and message boxes, for scripted use (tests,
    // batch rendering). Empty: the real dialogs are shown.
    // An error notice (ErrorNotice).
    std::function<void(const QString& text)> Notice;
    // A message box: answers the button pressed.
    std::function<QMessageBox::StandardButton(const QString& text, const QString& title,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::Icon icon)>
        Ask;
    // The CAD sub-layer dialog frmCAD: 1 … 4, or 5 when cancelled.
    std::function<int()> ChooseCadType;
    // The open-layer dialog: the chosen files (empty when cancelled).
    std::function<QStringList()> ChooseLayerFiles;
    // The project file dialogs (open when `save` is false): the chosen path or "".
    std::function<QString(bool save)> ChooseProjectFile;
    // The name of a new project (InputText), or InputCancelled().
    std::function<QString()> AskProjectName;
};

// Shows an error notice through the hook, else with ErrorNotice.
void Notify(const QString& text);
// Asks through the hook, else with a plain message box owned by the main window.
QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
// The status message through the hook.
void StatusMessage(const QString& text, const QString& imageKey = QString());

// The hooks of the process.
ProjectHooks& Hooks();

}  // namespace korvalen
