// The project commands of the real main window: saving, opening and the
// save-changes question, run by their keys.

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "ShellFixture.h"
#include "core/clsMRU.h"
#include "engine/Map.h"
#include "foundation/RecentDocuments.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/clsINI.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// compares equal to an empty one.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProjectCommandsTest;

// Records the title and filter of each file dialog; answers fileAnswer.
class DialogRecorder : public FixtureInteraction {
public:
    // Holds a reference to the fixture's list, so each dialog shown is visible to the test.
    DialogRecorder(ShellTest& test, QStringList& dialogs)
        : FixtureInteraction(test), dialogs_(dialogs) {}
    // Returns the test's fileAnswer. An empty answer acts as Cancel, as the failed-save test
    // relies on.
    QString OpenFile(const QString& title, const QString& filter, const QString&) override {
        dialogs_ << title + QLatin1Char('|') + filter;
        return test_.fileAnswer;
    }
    QString SaveFile(const QString& title, const QString& filter, const QString&,
                     const QString& defaultExtension) override {
        dialogs_ << title + QLatin1Char('|') + filter;
        // The answer goes through WithDefaultExtension, so "view" is saved as "view.pjk", the path
        // the first test expects.
        return WithDefaultExtension(test_.fileAnswer, defaultExtension);
    }

private:
    QStringList& dialogs_;
};

class ProjectCommandsTest : public ShellTest {
protected:
    // The base setup runs first so the window exists before the recorder replaces its interaction.
    void SetUp() override {
        ShellTest::SetUp();
        window->SetInteraction(std::make_unique<DialogRecorder>(*this, dialogs));
    }

    // Reads one key of a written project file, with "" when the key is absent.
    QString ValueOf(const QString& path, const char* section, const char* key) const {
        clsINI ini(path, QString::fromLatin1(section));
        return ini.GetValue(QString::fromLatin1(key), "");
    }

    QStringList dialogs;  // title|filter of each file dialog shown
};

// "saveas" shows one dialog. It writes the type, the layer count and the layer file relative to
// the project, then adopts the path, clears the modified flag and puts the project first in the
// recent list.
TEST_F(ProjectCommandsTest, SaveAsAndSaveWriteTheProjectFile) {
    const QString id = AddSquareLayer();
    ASSERT_FALSE(id.isEmpty());
    window->Document().SetModified(true);
    fileAnswer = dir.filePath(QStringLiteral("view"));
    const QString project = fileAnswer + QStringLiteral(".pjk");

    window->RunCommand(QStringLiteral("saveas"));
    // notAvailable counts the commands the window refused, so 0 means "saveas" actually ran.
    EXPECT_EQ(notAvailable, 0);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0],
              GetText(1688) + QLatin1Char('|') + GetText(81) + QStringLiteral(" (*.pjk)"));
    ASSERT_TRUE(QFileInfo::exists(project));
    EXPECT_EQ(ValueOf(project, "Projecte", "Tipus"), QStringLiteral("PJK11"));
    EXPECT_EQ(ValueOf(project, "Projecte", "NumCapes"), QStringLiteral("1"));
    EXPECT_EQ(ValueOf(project, "Capa0", "Arxiu"), QStringLiteral("square.shp"));
    EXPECT_EQ(window->Document().Path(), project);
    EXPECT_FALSE(window->Document().Modified());
    EXPECT_EQ(window->StatusMessage(), GetText(1691));
    EXPECT_EQ(RecentProjects().Item(1), project);

    // "save" writes to the project's own file without asking; the file it
    // replaces is kept as the backup.
    const QByteArray first = Bytes(project);
    window->Document().FindLayer(id)->displayName = QStringLiteral("Renamed");
    window->Document().SetModified(true);
    // Turned on so the save below keeps the replaced file as a backup.
    AppSettings().CopiaSeguretat = true;
    window->RunCommand(QStringLiteral("save"));
    // The count is still 1, so "save" asked no question.
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(ValueOf(project, "Capa0", "Nom"), QStringLiteral("Renamed"));
    EXPECT_EQ(Bytes(BackupPath(project)), first);
    EXPECT_FALSE(window->Document().Modified());
}

// The folder does not exist, so the save fails. The test expects one notice, the document still
// modified and no path adopted.
TEST_F(ProjectCommandsTest, FailedSaveReportsAndKeepsTheProjectModified) {
    ASSERT_FALSE(AddSquareLayer().isEmpty());
    window->Document().SetModified(true);
    fileAnswer = dir.filePath(QStringLiteral("no such folder/view.pjk"));
    window->RunCommand(QStringLiteral("saveas"));
    EXPECT_EQ(notices, QStringList{GetText(1692)});
    EXPECT_TRUE(window->Document().Modified());
    EXPECT_TRUE(window->Document().Path().isEmpty());
    // Cancelling the dialog neither writes nor reports.
    fileAnswer.clear();
    window->RunCommand(QStringLiteral("saveas"));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(window->Document().Modified());
}

// Closing a modified project asks one question. The answer Yes saves to the project's own path
// before close() returns true.
TEST_F(ProjectCommandsTest, ClosingTheWindowSavesWhenAskedTo) {
    const QString id = AddSquareLayer();
    fileAnswer = dir.filePath(QStringLiteral("closing.pjk"));
    window->RunCommand(QStringLiteral("saveas"));
    ASSERT_TRUE(QFileInfo::exists(fileAnswer));
    window->Document().FindLayer(id)->group = QStringLiteral("kept");
    window->Document().SetModified(true);
    answer = QMessageBox::Yes;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked, QStringList{GetText(1680)});
    EXPECT_EQ(ValueOf(fileAnswer, "Capa0", "Grup"), QStringLiteral("kept"));
}

TEST_F(ProjectCommandsTest, OpenAsksForTheFileAndLoadsIt) {
    AddSquareLayer();
    fileAnswer = dir.filePath(QStringLiteral("reopen.pjk"));
    window->RunCommand(QStringLiteral("saveas"));
    // "close" empties the map, so the layer count after "open" shows only what was loaded.
    window->RunCommand(QStringLiteral("close"));
    ASSERT_EQ(window->Mapa()->Layers().Count(), 0u);
    dialogs.clear();
    // With UNZIP on and UNRAR off, the filter should list only the pjk and zjk entries.
    AppSettings().HabilitarUNZIP = true;
    AppSettings().HabilitarUNRAR = false;
    window->RunCommand(QStringLiteral("open"));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], GetText(1685) + QLatin1Char('|') + GetText(81) +
                              QStringLiteral(" (*.pjk);;") + GetText(85) +
                              QStringLiteral(" (*.zjk)"));
    EXPECT_EQ(window->Mapa()->Layers().Count(), 1u);
    EXPECT_EQ(window->Document().Path(), fileAnswer);
    EXPECT_EQ(window->StatusMessage(), GetText(1686));
    // An opened project joins the desktop's recently used documents.
    EXPECT_TRUE(Bytes(RecentDocumentsFile()).contains(QUrl::fromLocalFile(fileAnswer).toEncoded()));
}

// Two projects are saved, then the first is opened with Yes to the question. The map then holds
// both layers, the path stays the second project's, and the recent list has the merged one in
// first place.
TEST_F(ProjectCommandsTest, MergedProjectsJoinTheRecentList) {
    AddSquareLayer(QStringLiteral("first"));
    fileAnswer = dir.filePath(QStringLiteral("first.pjk"));
    window->RunCommand(QStringLiteral("saveas"));
    const QString first = fileAnswer;
    window->RunCommand(QStringLiteral("close"));
    AddSquareLayer(QStringLiteral("second"));
    fileAnswer = dir.filePath(QStringLiteral("second.pjk"));
    window->RunCommand(QStringLiteral("saveas"));
    // Merging the first project into the second view.
    answer = QMessageBox::Yes;
    fileAnswer = first;
    window->RunCommand(QStringLiteral("open"));
    EXPECT_EQ(window->Mapa()->Layers().Count(), 2u);
    EXPECT_EQ(window->Document().Path(), dir.filePath(QStringLiteral("second.pjk")));
    EXPECT_EQ(RecentProjects().Item(1), first);
    EXPECT_EQ(RecentProjects().Item(2), dir.filePath(QStringLiteral("second.pjk")));
    // Merged ones do not: they are not the project the user works on.
    EXPECT_FALSE(Bytes(RecentDocumentsFile()).contains(QUrl::fromLocalFile(first).toEncoded()));
}

TEST_F(ProjectCommandsTest, RecentProjectStaysWhenTheUserCancels) {
    AddSquareLayer();
    fileAnswer = dir.filePath(QStringLiteral("recent.pjk"));
    window->RunCommand(QStringLiteral("saveas"));
    // Rebuilds the recent menu so "mru0" has an entry to run.
    window->RefreshRecentMenu();
    ASSERT_EQ(RecentProjects().Item(1), fileAnswer);
    // Unsaved changes, and Cancel to the questions: nothing opens, the entry stays.
    window->Document().SetModified(true);
    answer = QMessageBox::Cancel;
    window->RunCommand(QStringLiteral("mru0"));
    // The two questions come in this order, and Cancel to them stops the open.
    EXPECT_EQ(asked, (QStringList{GetText(1683), GetText(1680)}));
    EXPECT_EQ(RecentProjects().Count(), 1);
    EXPECT_TRUE(window->Document().Modified());
    EXPECT_EQ(window->Mapa()->Layers().Count(), 1u);
}

}  // namespace
}  // namespace korvalen
