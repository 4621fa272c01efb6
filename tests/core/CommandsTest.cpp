// Commands of the File menu run by key on the real main window: their file
// dialogs, what they hand to the subsystems that do the work, and their
// messages.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "ShellFixture.h"
#include "core/frmPpal.h"
#include "engine/Map.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/WidgetInteraction.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

// One file dialog as the window asked it.
struct Asked {
    QString title;
    QString filter;
    QString initial;
};

class CommandsTest;

// Each file dialog takes the next answer of its list ("" cancels).
class ListedFilesInteraction : public FixtureInteraction {
public:
    explicit ListedFilesInteraction(CommandsTest& test);
    QString OpenFile(const QString& title, const QString& filter, const QString& initial) override;
    QString SaveFile(const QString& title, const QString& filter, const QString& initial,
                     const QString& defaultExtension) override;
    // Questions in real message boxes.
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override {
        return realQuestions ? WidgetInteraction().Ask(text, title, buttons, icon)
                             : FixtureInteraction::Ask(text, title, buttons, icon);
    }
    bool realQuestions = false;

private:
    CommandsTest& commands_;
};

class CommandsTest : public ShellTest {
public:
    void SetUp() override {
        ShellTest::SetUp();
        UseListedFiles();
    }
    void UseListedFiles(bool realQuestions = false) {
        auto interaction = std::make_unique<ListedFilesInteraction>(*this);
        interaction->realQuestions = realQuestions;
        window->SetInteraction(std::move(interaction));
    }

    QString WriteScript(const QString& name, const QByteArray& body) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return QString();
        }
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    std::vector<Asked> opened;
    std::vector<Asked> saved;
    QStringList openAnswers;
    QStringList saveAnswers;
};

ListedFilesInteraction::ListedFilesInteraction(CommandsTest& test)
    : FixtureInteraction(test), commands_(test) {}

QString ListedFilesInteraction::OpenFile(const QString& title, const QString& filter,
                                         const QString& initial) {
    commands_.opened.push_back({title, filter, initial});
    return commands_.openAnswers.isEmpty() ? QString() : commands_.openAnswers.takeFirst();
}

QString ListedFilesInteraction::SaveFile(const QString& title, const QString& filter,
                                         const QString& initial, const QString& defaultExtension) {
    commands_.saved.push_back({title, filter, initial});
    const QString answer =
        commands_.saveAnswers.isEmpty() ? QString() : commands_.saveAnswers.takeFirst();
    return WithDefaultExtension(answer, defaultExtension);
}

TEST_F(CommandsTest, NewClosesAsksTheNameAndOffersLayers) {
    ASSERT_FALSE(AddSquareLayer(QStringLiteral("old")).isEmpty());
    window->Document().SetModified(true);
    // Cancel in the save question keeps everything as it was.
    answer = QMessageBox::Cancel;
    window->RunCommand(QStringLiteral("new"));
    EXPECT_EQ(window->Mapa()->Layers().Count(), 1u);
    EXPECT_TRUE(opened.empty());

    answer = QMessageBox::No;
    input = QStringLiteral("Valley");
    openAnswers = {WriteSquares(QStringLiteral("fresh"), {{0.0, 0.0, 10.0}})};
    window->RunCommand(QStringLiteral("new"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Valley - Korvalen 1.0 LT"));
    // The layer file dialog is one of the window's file dialogs.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, GetText(1682));
    ASSERT_EQ(window->Mapa()->Layers().Count(), 1u);
    EXPECT_EQ(window->Mapa()->Layers().Item(0)->Name, "fresh (1)");
    EXPECT_EQ(window->Document().FindLayer(QStringLiteral("old (1)")), nullptr);
}

TEST_F(CommandsTest, CloseAsksBeforeDroppingChanges) {
    ASSERT_FALSE(AddSquareLayer().isEmpty());
    window->Document().SetModified(true);
    answer = QMessageBox::Cancel;
    window->RunCommand(QStringLiteral("close"));
    EXPECT_EQ(window->Mapa()->Layers().Count(), 1u);
    answer = QMessageBox::No;
    window->RunCommand(QStringLiteral("close"));
    EXPECT_EQ(window->Mapa()->Layers().Count(), 0u);
    EXPECT_EQ(window->Document().Count(), 0);
    EXPECT_FALSE(window->findChild<QToolBar*>(QStringLiteral("tlbEines2"))->isVisible());
    EXPECT_FALSE(window->Button(QStringLiteral("save"))->isEnabled());
}

TEST_F(CommandsTest, OpenAsksForTheProjectFileAfterTheSaveQuestion) {
    window->RunCommand(QStringLiteral("open"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, GetText(1685));
    EXPECT_TRUE(asked.isEmpty());
    // A changed project is not dropped silently, nor by a recent entry: not
    // merging closes it, so the save question follows the merge question.
    ASSERT_FALSE(AddSquareLayer().isEmpty());
    window->Document().SetModified(true);
    answer = QMessageBox::Cancel;
    for (const char* key : {"open", "mru0"}) {
        opened.clear();
        asked.clear();
        window->RunCommand(QString::fromLatin1(key));
        EXPECT_EQ(asked, (QStringList{GetText(1683), GetText(1680)})) << key;
        EXPECT_TRUE(opened.empty()) << key;
        EXPECT_EQ(window->Mapa()->Layers().Count(), 1u) << key;
    }
}

TEST_F(CommandsTest, DroppedProjectAsksBeforeAChangedProjectCloses) {
    ASSERT_FALSE(AddSquareLayer(QStringLiteral("kept")).isEmpty());
    const QString layer = WriteSquares(QStringLiteral("more"), {{0.0, 0.0, 5.0}});
    const QString project = dir.filePath(QStringLiteral("OTHER.PJK"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    window->Document().SetModified(true);
    answer = QMessageBox::Cancel;
    emit window->Mapa()->DragDrop({layer, project});
    // The dropped layer joins the view; the project, which would close it,
    // is not opened when the save question is cancelled.
    EXPECT_EQ(asked, (QStringList{GetText(1683), GetText(1680)}));
    EXPECT_EQ(window->Mapa()->Layers().Count(), 2u);
    EXPECT_TRUE(window->Document().Path().isEmpty());
    // Layers alone close nothing: no question.
    asked.clear();
    emit window->Mapa()->DragDrop({layer});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(window->Mapa()->Layers().Count(), 3u);
}

TEST_F(CommandsTest, SaveDialogsOfExportsAndTheirExtensions) {
    struct Case {
        const char* project;
        const char* key;
        int title;
        const char* initial;
        const char* answer;   // relative to the test folder; "" cancels
        const char* written;  // "" when nothing is written
    };
    for (const Case& c :
         {Case{"Valley", "saveBMP", 1701, "Valley.bmp", "map", "map.bmp"},
          Case{"Valley", "saveBMP", 1701, "Valley.bmp", "map.BMP", "map.BMP"},
          Case{"Valley", "saveBMP", 1701, "Valley.bmp", "", ""},
          Case{"Valley", "saveEMF", 1702, "Valley.svg", "vector", "vector.svg"},
          // No hidden ".bmp" for an unnamed project, no folder from a "/".
          Case{"", "saveBMP", 1701, "", "unnamed", "unnamed.bmp"},
          Case{"Roads/Rivers", "saveEMF", 1702, "Roads-Rivers.svg", "both", "both.svg"},
          // A folder that does not exist: nothing written, and the user is told.
          Case{"Valley", "saveEMF", 1702, "Valley.svg", "missing/vector", ""}}) {
        saved.clear();
        notices.clear();
        notAvailable = 0;
        window->Document().SetName(QString::fromLatin1(c.project));
        const QString answerPath = *c.answer ? dir.filePath(QString::fromLatin1(c.answer)) : "";
        saveAnswers = {answerPath};
        window->RunCommand(QString::fromLatin1(c.key));
        ASSERT_EQ(saved.size(), 1u) << c.key;
        EXPECT_EQ(saved[0].title, GetText(c.title)) << c.key;
        EXPECT_EQ(saved[0].initial, QString::fromLatin1(c.initial)) << c.key;
        const QString written = *c.written ? dir.filePath(QString::fromLatin1(c.written)) : "";
        if (QLatin1String(c.key) == QLatin1String("saveBMP")) {
            // Writing the bitmap belongs to the picture export, not there yet.
            EXPECT_EQ(notAvailable, written.isEmpty() ? 0 : 1) << c.answer;
        } else if (!written.isEmpty()) {
            QFile file(written);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written;
            EXPECT_TRUE(file.readAll().contains("<svg")) << c.written;
            EXPECT_TRUE(notices.isEmpty()) << c.answer;
        } else {
            EXPECT_EQ(notices, QStringList{GetText(1734, answerPath + QStringLiteral(".svg"))});
        }
    }
}

TEST_F(CommandsTest, CompressedCopyOfASavedProject) {
    const QString project = dir.filePath(QStringLiteral("valley.pjk"));
    // The real note is an information box.
    UseListedFiles(true);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&icon] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            icon = box->icon();
            box->accept();
        }
    });
    window->RunCommand(QStringLiteral("zjk"));
    EXPECT_EQ(icon, QMessageBox::Information);
    UseListedFiles();
    opened.clear();
    // Cancelled at the first dialog: nothing is packed.
    window->RunCommand(QStringLiteral("zjk"));
    EXPECT_EQ(asked, QStringList{GetText(62)});
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(notAvailable, 0);

    openAnswers = {project};
    saveAnswers = {dir.filePath(QStringLiteral("packed"))};
    window->RunCommand(QStringLiteral("zjk"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].title, GetText(81));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title, GetText(85));
    EXPECT_EQ(saved[0].initial, dir.filePath(QStringLiteral("valley.zjk")));
    // Packing belongs to the compressed projects, not there yet.
    EXPECT_EQ(notAvailable, 1);
}

TEST_F(CommandsTest, CopiesGoToTheClipboard) {
    ASSERT_FALSE(AddSquareLayer().isEmpty());
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    window->RunCommand(QStringLiteral("copyBMP"));
    EXPECT_FALSE(clipboard->image().isNull());
    window->RunCommand(QStringLiteral("copyEMF"));
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_TRUE(clipboard->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
}

TEST_F(CommandsTest, ImportOfE00FilesByTheOutsideProgram) {
    // The program records its arguments; with WRITE set it makes the output.
    const QString log = dir.filePath(QStringLiteral("arguments"));
    const QString program =
        WriteScript(QStringLiteral("import71"), "printf '%s\\n' \"$@\" > '" + log.toUtf8() +
                                                    "'\n[ -n \"$WRITE\" ] && : > \"$2\"\n");
    AppSettings().Import71 = program;
    const QString e00 = dir.filePath(QStringLiteral("my roads.e00"));
    const QString output = dir.filePath(QStringLiteral("road \"cover\""));
    struct Case {
        bool runs;    // the program can be started
        bool writes;  // it makes the output
        bool there;   // the output exists before (overwriting was confirmed)
        bool reported;
    };
    for (const Case c : {Case{true, false, false, true}, Case{true, true, false, false},
                         Case{false, false, true, true}}) {
        notices.clear();
        QFile::remove(output);
        QFile::remove(log);
        if (c.there) {
            QFile before(output);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner |
                                           (c.runs ? QFile::ExeOwner : QFile::Permissions()));
        if (c.writes) {
            qputenv("WRITE", "1");
        } else {
            qunsetenv("WRITE");
        }
        openAnswers = {e00};
        saveAnswers = {output};
        window->RunCommand(QStringLiteral("import71"));
        QFile arguments(log);
        if (c.runs) {
            ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
                      e00 + QLatin1Char('\n') + output + QStringLiteral("\n/T\n"));
        } else {
            EXPECT_FALSE(arguments.exists());
        }
        EXPECT_EQ(notices, c.reported ? QStringList{GetText(1706, e00)} : QStringList())
            << c.runs << c.writes;
    }
    qunsetenv("WRITE");
    EXPECT_EQ(opened.back().title, GetText(1704));
    EXPECT_EQ(saved.back().title, GetText(1705));
}

TEST_F(CommandsTest, HelpWithoutItsFileIsReported) {
    window->RunCommand(QStringLiteral("help"));
    EXPECT_EQ(notices, QStringList{GetText(1710)});
}

// The manual beside the program (a build tree) comes before the installed one
// in ../share/korvalen, and in each folder the manual of the language in use
// comes before the folder's own.
TEST(HelpFile, FoundBesideTheProgramOrInTheInstalledDataFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("share/korvalen/es")));
    const QString program = root.filePath(QStringLiteral("bin"));
    const auto make = [&](const QString& name) {
        QFile file(root.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QFileInfo(file).absoluteFilePath();
    };
    EXPECT_EQ(frmPpal::HelpFile(program, 3), QString());
    const QString installed = make(QStringLiteral("share/korvalen/ajuda.pdf"));
    EXPECT_EQ(frmPpal::HelpFile(program, 3), installed);
    const QString castilian = make(QStringLiteral("share/korvalen/es/ajuda.pdf"));
    EXPECT_EQ(frmPpal::HelpFile(program, 1), castilian);
    EXPECT_EQ(frmPpal::HelpFile(program, 2), installed);  // no Basque manual
    EXPECT_EQ(frmPpal::HelpFile(program, 7), installed);
    const QString beside = make(QStringLiteral("bin/ajuda.pdf"));
    EXPECT_EQ(frmPpal::HelpFile(program, 3), beside);
    // A folder of that name is no manual.
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin/en/ajuda.pdf")));
    EXPECT_EQ(frmPpal::HelpFile(program, 3), beside);
}

}  // namespace
}  // namespace korvalen
