#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace korvalen {

// The version of project files this program writes ("PJK11").
inline constexpr int ProjectFileVersion = 11;

// The version of the project or documentation file being read; older layer
// formats are read by it.
int ProjectVersion();
void SetProjectVersion(int version);

// One ECW entry of the project header ("ECWFile" + n): the image's full path
// and the three other items as stored (progressive flag, visibility, number
// of the layer it is drawn under). Kept and written back by the project code
// until the ECW layers themselves are opened.
struct EcwEntry {
    QString path;
    QString progressive;
    QString visible;
    QString underLayer;
};
QVector<EcwEntry>& ProjectEcwEntries();

// The folders into which compressed projects were unpacked. The unpacking
// adds each one; CloseProject deletes them with their contents.
QStringList& UnpackedFolders();

// The command "open" (empty path: asks for the file), the recent-projects
// list, the command line and dropped project files: offers to merge with the
// open project, unpacks archives, loads the project and reports the outcome
// in the status bar. True when the project was loaded; `cancelled`, when
// given, tells whether the user stopped it (a dialog or question cancelled)
// rather than the file failing.
bool OpenProject(const QString& path, bool* cancelled = nullptr);

// Reads one project file into the current view (merge: on top of the layers
// shown, keeping the view's name, extent and panels). Reports failures with
// the messages 1693, 1689, 1690, and the notes 1695 / 1698 for other
// versions. True when loaded.
bool LoadProject(const QString& path, bool merge);

// Closes the project: empties the registry and the map, clears the project's
// identity and the modified mark, disables the layer commands, deletes the
// unpacked folders. Never asks.
void CloseProject();

// The command "new": closes the project, asks the new project's name, then
// opens the add-layer dialog.
void NewProject();

// Writes the project file (temporary file then rename, so a failed save leaves
// the previous file whole; with the backup setting on, the previous file is
// first kept as name + ".bak"). On success `ProjectPath` becomes the path and
// the modified mark is cleared. True when written.
bool SaveProject(const QString& path);

// The commands "save" (saveAs false: the current path when there is one) and
// "saveas": asks the path (dialog title 1688), saves, and reports 1691 "Project
// successfully saved" or 1692 "Error saving the project". True when saved.
bool SaveProjectCommand(bool saveAs);

// The question on closing the window or the project: when the project is
// modified, asks 1680 (title 1681) with Yes, No and Cancel; Yes saves. False
// when the user chose Cancel or the save failed.
bool QuerySaveChanges();

// The filter of the project file dialogs: Korvalen projects, and for
// opening also the compressed projects whose unpacking the settings enable.
QString ProjectFileFilter(bool forOpening);

// The backup kept of a project file before it is overwritten ("x.pjk" ->
// "x.bak"; a project called "x.bak" gets "x.bak.bak").
QString BackupPath(const QString& projectPath);

}  // namespace korvalen
