#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace korvalen {

// The version of project files this program writes ("PJK11").
inline constexpr int ProjectFileVersion = 11;

class ProjectDocument;
class UserInteraction;

// Unpacks compressed projects (.zjk, .rjk) for OpenProject. The archive code
// implements it; without one, archives cannot be opened.
class ProjectArchives {
public:
    virtual ~ProjectArchives() = default;
    // Unpacks `archive` into a new folder, adds that folder to the document's
    // UnpackedFolders, and answers the project file inside it, or "" on failure.
    virtual QString Unpack(const QString& archive, ProjectDocument& document) = 0;
};

// The command "open" (empty path: asks for the file), the recent-projects
// list, the command line and dropped project files: offers to merge with the
// open project, unpacks archives, loads the project and reports the outcome
// in the status bar. True when the project was loaded; `cancelled`, when
// given, tells whether the user stopped it (a dialog or question cancelled)
// rather than the file failing.
bool OpenProject(ProjectDocument& document, UserInteraction& ui, const QString& path,
                 bool* cancelled = nullptr, ProjectArchives* archives = nullptr);

// Reads one project file into the document (merge: on top of the layers
// shown, keeping the view's identity, extent and panels), applies the scale
// rule at the loaded extent and redraws once. Reports failures with the
// messages 1693, 1689, 1690, and the notes 1695 / 1698 for other versions.
// True when loaded.
bool LoadProject(ProjectDocument& document, UserInteraction& ui, const QString& path, bool merge);

// Closes the project: empties the document and its map, clears the
// project's identity, the modified mark and the ECW entries, deletes the
// unpacked folders and emits `projectClosed`. Never asks.
void CloseProject(ProjectDocument& document);

// The command "new": closes the project, asks the new project's name (a
// cancelled question keeps the name as it is), then opens the add-layer
// dialog.
void NewProject(ProjectDocument& document, UserInteraction& ui);

// Writes the project file (temporary file then rename, so a failed save leaves
// the previous file whole; with the backup setting on, the previous file is
// first kept as name + ".bak"). On success the document's path becomes the
// path and the modified mark is cleared. True when written.
bool SaveProject(ProjectDocument& document, const QString& path);

// The commands "save" (saveAs false: the current path when there is one) and
// "saveas": asks the path (dialog title 1688), saves, and reports 1691 "Project
// successfully saved" or 1692 "Error saving the project". True when saved.
bool SaveProjectCommand(ProjectDocument& document, UserInteraction& ui, bool saveAs);

// The question on closing the window or the project: when the project is
// modified, asks 1680 (title 1681) with Yes, No and Cancel; Yes saves. False
// when the user chose Cancel or the save failed.
bool QuerySaveChanges(ProjectDocument& document, UserInteraction& ui);

// The filter of the project file dialogs: Korvalen projects, and for
// opening also the compressed projects whose unpacking the settings enable.
QString ProjectFileFilter(bool forOpening);

// The backup kept of a project file before it is overwritten ("x.pjk" ->
// "x.bak"; a project called "x.bak" gets "x.bak.bak").
QString BackupPath(const QString& projectPath);

}  // namespace korvalen
