// Project files: opening, merging, closing, saving, older versions, damaged
// input, files of the Windows program, compressed projects and batch rendering.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "../../project/src/SymbologyKeys.h"
#include "Fixtures.h"
#include "ProjectFileFixture.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/clsINI.h"
#include "project/AddLayers.h"
#include "project/ImageList.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/RenderProject.h"

namespace projecttest {
namespace {

using namespace korvalen;

// Opens the full project and checks sample keys from the header and from all six layer sections.
// Loading must raise no notice and must leave the document unmodified.
TEST_F(ProjectFileTest, FullProjectLoadsEveryKey) {
    const QString path = WriteProject(QStringLiteral("full.pjk"), FullProject());
    ASSERT_TRUE(OpenProject(path)) << notices_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(map_->Layers().Count(), 6u);
    EXPECT_EQ(doc_->Name(), QStringLiteral("Vista completa"));
    EXPECT_EQ(doc_->Tag(), QStringLiteral("etiqueta"));
    EXPECT_EQ(doc_->Path(), path);
    EXPECT_FALSE(doc_->Modified());
    // The last status message after a good load is the text with id 1686.
    EXPECT_EQ(statuses_.last(), GetText(1686));

    const LayerRecord* towns = RecordAt(0);
    EXPECT_EQ(towns->displayName, QStringLiteral("Towns"));
    EXPECT_EQ(towns->group, QStringLiteral("base"));
    EXPECT_TRUE(towns->locked);
    EXPECT_EQ(towns->minScale, 1000);
    EXPECT_EQ(towns->maxScale, 50000);
    EXPECT_EQ(towns->hotField, QStringLiteral("NAME"));
    EXPECT_TRUE(towns->linked);
    // LinkBase resolves against the folder of the layer's own file (data_), not against the
    // project's folder.
    EXPECT_EQ(towns->linkBase, data_ + QStringLiteral("/links.dbf"));
    // The %44 inside the quoted symbol name reads back as a comma in the legend.
    EXPECT_EQ(towns->legend.Value(1), QStringLiteral("Towns, big"));
    EXPECT_EQ(Field(towns, "NAME").StoredAlias(), QStringLiteral("Town name"));
    // "#NAME=+Town name" stores an alias, while "#POP=-" hides the field.
    EXPECT_FALSE(Field(towns, "POP").Visible);
    // Style, font and character index come from the fields of Symbol0 after its quoted name.
    EXPECT_EQ(Vector(0)->Symbol.Style, 4);
    EXPECT_EQ(Vector(0)->Symbol.Font.Name, "Wingdings");
    EXPECT_EQ(Vector(0)->Symbol.CharacterIndex, 65);
    EXPECT_TRUE(towns->visible);
    // Labeled=1 makes the layer's renderer a LabelRenderer.
    ASSERT_NE(dynamic_cast<engine::LabelRenderer*>(Vector(0)->Renderer.get()), nullptr);

    // Two groups (Grups=2) give a single break between them but two legend entries.
    const auto* breaks = dynamic_cast<engine::ClassBreaksRenderer*>(Vector(1)->Renderer.get());
    ASSERT_NE(breaks, nullptr);
    EXPECT_EQ(breaks->BreakCount(), 1);
    EXPECT_EQ(breaks->Symbol(0).Style, 2);
    EXPECT_EQ(RecordAt(1)->legend.Count(), 2);

    // With labels, the LabelPlacer is the outer renderer and the value map becomes its
    // BackgroundRenderer. Its label values are the trailing numbers of TextSymbol1 and
    // TextSymbol2, so index 0 holds "10" and index 1 holds "20".
    const auto* placer = dynamic_cast<engine::LabelPlacer*>(Vector(2)->Renderer.get());
    ASSERT_NE(placer, nullptr);
    EXPECT_TRUE(placer->PlaceBelow);
    EXPECT_EQ(placer->MaskColor, 65535u);
    EXPECT_EQ(placer->ValueCount(), 2);
    EXPECT_EQ(placer->Value(1), "20");
    // Value index 1 is Symbol2: its trailing B is the value and its 255 is the outline colour.
    const auto* values = dynamic_cast<engine::ValueMapRenderer*>(placer->BackgroundRenderer.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->ValueCount(), 3);
    EXPECT_EQ(values->Value(1), "B");
    EXPECT_EQ(values->Symbol(1).OutlineColor, 255u);
    EXPECT_EQ(RecordAt(2)->legend.Value(2), QStringLiteral("Kind B"));

    // DDRFactor=2.5 becomes the renderer's DotValue.
    const auto* dots = dynamic_cast<engine::DotDensityRenderer*>(Vector(3)->Renderer.get());
    ASSERT_NE(dots, nullptr);
    EXPECT_DOUBLE_EQ(dots->DotValue, 2.5);

    // DATFile makes the raster a grid and resolves against the bitmap's folder. DBFile is opened,
    // and this raster becomes the document's queryable one.
    const LayerRecord* relief = RecordAt(4);
    EXPECT_EQ(relief->rasterKind, RasterGrid);
    EXPECT_EQ(relief->valueFile, data_ + QStringLiteral("/heights.dat"));
    EXPECT_TRUE(relief->dbOpened);
    EXPECT_EQ(doc_->QueryableRaster(), relief);
    // Position 4 holds an ImageLayer rather than a MapLayer, so Vector(4) would report a failure
    // here.
    const auto* image = dynamic_cast<engine::ImageLayer*>(map_->Layers().Item(std::size_t{4}));
    ASSERT_TRUE(image != nullptr);
    EXPECT_TRUE(image->Transparent && image->TransparentColor == 255u);

    EXPECT_EQ(RecordAt(5)->legend.Value(1), QStringLiteral("Single"));
    // ECWFile1's relative path resolves against the project's folder: proj + "/data/mosaic.ecw"
    // equals data_ + "/mosaic.ecw".
    ASSERT_EQ(doc_->EcwEntries().size(), 1);
    EXPECT_EQ(doc_->EcwEntries()[0].path, data_ + QStringLiteral("/mosaic.ecw"));
}

// Loads the full project, saves it, and checks that every key of the source file is in the saved
// file with the same value. A second load and save must then reproduce the first save exactly.
TEST_F(ProjectFileTest, SavingALoadedProjectGivesTheSameKeys) {
    const QString path = WriteProject(QStringLiteral("full.pjk"), FullProject());
    ASSERT_TRUE(OpenProject(path));
    const QString first = File(QStringLiteral("proj/first.pjk"));
    ASSERT_TRUE(SaveProject(first));
    const Sections original = ReadKeys(path);
    Sections saved = ReadKeys(first);
    // Every stored key comes back with its value (extent aside: the map widens it).
    for (auto s = original.begin(); s != original.end(); ++s) {
        for (auto k = s->begin(); k != s->end(); ++k) {
            // Skips the extent keys XMin and XMax of the header.
            if (s.key() == QLatin1String("projecte") && k.key().startsWith(QLatin1Char('x'))) {
                continue;
            }
            if ((s.key() == QLatin1String("projecte") && k.key().startsWith(QLatin1Char('y'))) ||
                k.key() == QLatin1String("ansioem")) {
                continue;  // the code page is the engine's answer, written but never read
            }
            // A missing key reads as "<missing>", so an absent key cannot pass as equal to an
            // empty source value such as "QView=".
            EXPECT_EQ(saved[s.key()].value(k.key(), QStringLiteral("<missing>")), k.value())
                << s.key().toStdString() << "/" << k.key().toStdString();
        }
    }
    // And a second round trip is identical in every key.
    CloseProject();
    ASSERT_TRUE(OpenProject(first));
    const QString second = File(QStringLiteral("proj/second.pjk"));
    ASSERT_TRUE(SaveProject(second));
    // This comparison covers everything, including the extent and ANSIOEM keys skipped above,
    // because both files came from a save.
    EXPECT_EQ(ReadKeys(second), saved);
}

// Each case writes the given bytes (or nothing), opens the file, and checks the open's result, the
// single error notice and the information boxes. For a failed open it also checks the status text
// and that the map is empty.
TEST_F(ProjectFileTest, LoadFailuresAndVersions) {
    struct Case {
        const char* name;
        QByteArray bytes;  // "" : no file
        int notice;        // text id of the error notice, 0 for none
        int box;           // text id of the information box, 0 for none
        bool loaded;
    };
    const QByteArray layer = "[Capa0]\r\nArxiu=data/roads.shp\r\nVisible=1\r\n";
    // Tipus must start with "PJK" in exactly that case. PJK15 and PJK10 load with different
    // information boxes, PJK20 is refused with 1690, and a bare "PJK" is refused without any
    // notice.
    const Case cases[] = {
        {"missing.pjk", "", 1693, 0, false},
        {"garbage.pjk", QByteArray("\x00\x01\xff\xfe\x80[zz\x00\x00", 10).repeated(1000), 1689, 0,
         false},
        {"other.pjk", "[Projecte]\r\nTipus=DJK11\r\nNumCapes=1\r\n" + layer, 1689, 0, false},
        {"lower.pjk", "[Projecte]\r\nTipus=pjk11\r\nNumCapes=1\r\n" + layer, 1689, 0, false},
        {"future.pjk", "[Projecte]\r\nTipus=PJK20\r\nNumCapes=1\r\n" + layer, 1690, 0, false},
        {"newer.pjk", "[Projecte]\r\nTipus=PJK15\r\nNumCapes=1\r\n" + layer, 0, 1695, true},
        {"older.pjk", "[Projecte]\r\nTipus=PJK10\r\nNumCapes=1\r\n" + layer, 0, 1698, true},
        {"bare.pjk", "[Projecte]\r\nTipus=PJK\r\nNumCapes=1\r\n" + layer, 0, 0, false},
        {"truncated.pjk",
         QByteArray(
             "[Projecte]\r\nTipus=PJK11\r\nNumCapes=2\r\n[Capa0]\r\nArxiu=data/roads.shp\r\nVisi"),
         0, 0, true},
        {"huge.pjk", "[Projecte]\r\nTipus=PJK11\r\nNumCapes=2000000000\r\n" + layer, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = File(QStringLiteral("proj/") + QString::fromLatin1(c.name));
        // An empty byte array means no file is written, so the "missing" case opens a path that
        // does not exist.
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(WriteText(path, c.bytes));
        }
        // The lists are cleared on each round because all cases share one fixture.
        notices_.clear();
        boxes_.clear();
        EXPECT_EQ(OpenProject(path), c.loaded);
        if (c.notice != 0) {
            ASSERT_EQ(notices_.size(), 1);
            EXPECT_EQ(notices_[0], GetText(c.notice, path));
        } else {
            EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
        }
        if (c.box != 0) {
            EXPECT_EQ(boxes_, QStringList{GetText(c.box)});
        } else {
            EXPECT_TRUE(boxes_.isEmpty());
        }
        if (!c.loaded) {
            EXPECT_EQ(statuses_.last(), GetText(1687, path));
            EXPECT_EQ(map_->Layers().Count(), 0u);
        }
        // Closing makes sure each case starts from an empty view.
        CloseProject();
    }
}

// Each broken section costs only its own layer, with a notice that names its file, while the
// intact towns section still loads. The notices do not follow section order: zones comes first and
// roads, from Capa0, comes last.
TEST_F(ProjectFileTest, DamagedSectionsDropOnlyTheirLayer) {
    const QString path =
        WriteProject(QStringLiteral("damaged.pjk"), {"[Projecte]",
                                                     "Tipus=PJK11",
                                                     "NumCapes=4",
                                                     "[Capa0]",
                                                     "Arxiu=data/roads.shp",
                                                     "MaxScale=99999999999999",
                                                     "[Capa1]",
                                                     "Arxiu=data/zones.shp",
                                                     "Render=3",
                                                     "DDRCamp=AREA",
                                                     "[Capa2]",
                                                     "Arxiu=data/zones.shp",
                                                     "Render=1",
                                                     "Labeled=1",
                                                     "Camp=KIND",
                                                     "LblField=NAME",
                                                     "LblValueCount=1",
                                                     "TextSymbol1=0,0,Arial,0,0,8,0,0,0,0,0,0,abc",
                                                     "[Capa3]",
                                                     "Arxiu=data/towns.shp",
                                                     "MinScale=12.7abc",
                                                     "Visible=yes"});
    ASSERT_TRUE(OpenProject(path));
    ASSERT_EQ(notices_.size(), 3);
    EXPECT_EQ(notices_[0], GetText(1697, data_ + QStringLiteral("/zones.shp")));
    EXPECT_EQ(notices_[2], GetText(1697, data_ + QStringLiteral("/roads.shp")));
    ASSERT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(doc_->Count(), 1);
    // Numbers read leniently: the leading number counts, text reads as 0.
    EXPECT_EQ(RecordAt(0)->minScale, 13);
    EXPECT_FALSE(RecordAt(0)->visible);
}

// Capa1 is absent even though NumCapes=3; it is skipped silently, and the two sections present
// both load.
TEST_F(ProjectFileTest, MissingSectionsExtentAndMerge) {
    const QString path = WriteProject(
        QStringLiteral("gaps.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=3", "Nom=Gaps", "XMin=0", "XMax=20", "YMin=0",
         "YMax=20", "[Capa0]", "Arxiu=data/roads.shp", "[Capa2]", "Arxiu=data/zones.shp"});
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(notices_.isEmpty());
    ASSERT_EQ(map_->Layers().Count(), 2u);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "roads (1)");
    // XMin = 0: the full extent is shown.
    EXPECT_LE(map_->Extent().Left, 0.0);
    // The layers reach 100 on the x axis, so the full extent must cover at least 0..100, not the
    // stored 0..20.
    EXPECT_GE(map_->Extent().Right, 100.0);
    // Merging puts the other project's layers on top, keeps name, path and
    // the modified mark.
    const QString other =
        WriteProject(QStringLiteral("other.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "Nom=Other", "[Capa0]",
                      "Arxiu=data/towns.shp", "[Capa1]", "Arxiu=data/roads.shp"});
    // The queued Yes answers the merge question, which is box 1683.
    answers_.push_back(QMessageBox::Yes);
    ASSERT_TRUE(OpenProject(other));
    EXPECT_EQ(boxes_.last(), GetText(1683));
    ASSERT_EQ(map_->Layers().Count(), 4u);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "towns (1)");
    // The merged layers go on top in their own order, towns at 0 and roads at 1. This roads layer
    // is named "roads (2)" because the open project already has one.
    EXPECT_EQ(map_->Layers().Item(std::size_t{1})->Name, "roads (2)");
    EXPECT_EQ(doc_->Name(), QStringLiteral("Gaps"));
    EXPECT_EQ(doc_->Path(), path);
    EXPECT_FALSE(doc_->Modified());
    // Answering No closes the current project first.
    answers_.push_back(QMessageBox::No);
    ASSERT_TRUE(OpenProject(other));
    // After No, only the other project's two layers remain.
    EXPECT_EQ(map_->Layers().Count(), 2u);
    EXPECT_EQ(doc_->Name(), QStringLiteral("Other"));
}

// Checks that a failed or cancelled open never costs the open project its layers, name, path or
// modified mark. Unsaved changes are discarded only after both questions are answered No.
TEST_F(ProjectFileTest, OpeningNeverDropsTheOpenProjectUnasked) {
    const QString path = WriteProject(
        QStringLiteral("kept.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "Nom=Kept", "[Capa0]", "Arxiu=data/roads.shp"});
    ASSERT_TRUE(OpenProject(path));
    // Marking the document modified makes any open that replaces it ask the save question first.
    doc_->SetModified(true);
    // A merge with a file that is no project: reported, the view stays whole.
    const QString garbage = File(QStringLiteral("proj/garbage.pjk"));
    // Writes 350 bytes that are not project text.
    ASSERT_TRUE(WriteText(garbage, QByteArray("\x7f\x00ELF\x02\x01", 7).repeated(50)));
    answers_ = {QMessageBox::Yes};
    EXPECT_FALSE(OpenProject(garbage));
    EXPECT_EQ(notices_, QStringList{GetText(1689, garbage)});
    EXPECT_EQ(statuses_.last(), GetText(1687, garbage));
    // The failed merge leaves the layer, the path, the name and the modified mark as they were.
    EXPECT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(doc_->Path(), path);
    EXPECT_EQ(doc_->Name(), QStringLiteral("Kept"));
    EXPECT_TRUE(doc_->Modified());
    // Not merging while changes are unsaved: the save question comes first,
    // and Cancel opens nothing.
    boxes_.clear();
    // No to the merge leads to the save question, 1680, and Cancel there opens nothing; the boxes
    // appear in that order.
    answers_ = {QMessageBox::No, QMessageBox::Cancel};
    EXPECT_FALSE(OpenProject(garbage));
    EXPECT_EQ(boxes_, (QStringList{GetText(1683), GetText(1680)}));
    EXPECT_EQ(map_->Layers().Count(), 1u);
    EXPECT_TRUE(doc_->Modified());
    // Answering No to the save question closes the view and opens the other file.
    const QString other =
        WriteProject(QStringLiteral("other.pjk"), {"[Projecte]", "Tipus=PJK11", "NumCapes=1",
                                                   "Nom=Other", "[Capa0]", "Arxiu=data/zones.shp"});
    // No to the merge and No to saving drop the changes, and the other file opens unmodified.
    answers_ = {QMessageBox::No, QMessageBox::No};
    EXPECT_TRUE(OpenProject(other));
    EXPECT_EQ(doc_->Name(), QStringLiteral("Other"));
    EXPECT_FALSE(doc_->Modified());
}

// Opens a project written in Windows-1252 whose paths use a different letter case and backslashes,
// then checks that saving writes real-case, slash-separated relative paths in the same encoding.
TEST_F(ProjectFileTest, WindowsProjectsOpen) {
    // The folder name has a space and a non-ASCII letter.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("proj/Dades Àger")));
    // The roads shapefile is copied under a new name, all three parts, so the project can point at
    // it.
    ASSERT_TRUE(QFile::copy(data_ + QStringLiteral("/roads.shp"),
                            File(QStringLiteral("proj/Dades Àger/Rius.shp"))));
    ASSERT_TRUE(QFile::copy(data_ + QStringLiteral("/roads.shx"),
                            File(QStringLiteral("proj/Dades Àger/Rius.shx"))));
    ASSERT_TRUE(QFile::copy(data_ + QStringLiteral("/roads.dbf"),
                            File(QStringLiteral("proj/Dades Àger/Rius.dbf"))));
    // "dades àger\\rius.shp" differs from the real folder and file in letter case and uses
    // backslashes, yet it must resolve to "Dades Àger/Rius.shp". Unlike "yes" above,
    // "Visible=True" reads as visible.
    const QString path =
        WriteProject(QStringLiteral("windows.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "Nom=Rius de l'Àger", "[Capa0]",
                      "Arxiu=dades àger\\rius.shp", "Nom=Rius i rieres", "Visible=1", "Tipus=22",
                      "Symbol0=\"Riu, rieró\",1,0,16711680,2,", "[Capa1]", "Arxiu=data\\zones.shp",
                      "Nom=Zones", "Visible=True"},
                     true);
    ASSERT_TRUE(OpenProject(path)) << notices_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(map_->Layers().Count(), 2u);
    EXPECT_EQ(doc_->Name(), QStringLiteral("Rius de l'Àger"));
    EXPECT_EQ(RecordAt(0)->displayName, QStringLiteral("Rius i rieres"));
    EXPECT_EQ(RecordAt(0)->file, File(QStringLiteral("proj/Dades Àger/Rius.shp")));
    EXPECT_EQ(RecordAt(0)->legend.Value(1), QStringLiteral("Riu, rieró"));
    EXPECT_TRUE(RecordAt(1)->visible);
    // Saved again: relative "/" paths in the real letter case, Windows-1252 text.
    const QString saved = File(QStringLiteral("proj/saved.pjk"));
    ASSERT_TRUE(SaveProject(saved));
    const QByteArray bytes = ReadAll(saved);
    // In Windows-1252 the letter À is the single byte 0xC0, so finding it proves the saved file
    // kept that encoding.
    EXPECT_TRUE(bytes.contains("Arxiu=Dades \xC0ger/Rius.shp\r\n"));
    EXPECT_TRUE(bytes.contains("Nom=Rius de l'\xC0ger\r\n"));
}

// Saves a project that points at a layer in proj/data, moves the whole proj folder and reopens it.
// The layer path must follow the project to its new place.
TEST_F(ProjectFileTest, RelativePathsSurviveMovingTheTree) {
    ASSERT_TRUE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).size() > 0);
    ASSERT_TRUE(SaveProject(project_));
    CloseProject();
    const QString moved = File(QStringLiteral("elsewhere"));
    // Renaming "proj" moves the project file and its data folder together.
    ASSERT_TRUE(QDir().rename(File(QStringLiteral("proj")), moved));
    ASSERT_TRUE(OpenProject(moved + QStringLiteral("/view.pjk")));
    ASSERT_EQ(doc_->Count(), 1);
    EXPECT_EQ(doc_->At(0)->file, moved + QStringLiteral("/data/roads.shp"));
}

// With backups on, the file about to be overwritten is first copied to BackupPath, so the backup
// holds the previous save. A save that cannot be written leaves the old file in place and the
// document modified.
TEST_F(ProjectFileTest, SavingKeepsThePreviousFileSafe) {
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    // This switch turns the backup copy on; it is switched back off at the end of the test.
    AppSettings().CopiaSeguretat = true;
    ASSERT_TRUE(SaveProject(project_));
    const QByteArray first = ReadAll(project_);
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/towns.shp")).isEmpty());
    ASSERT_TRUE(SaveProject(project_));
    EXPECT_EQ(ReadAll(BackupPath(project_)), first);
    EXPECT_NE(ReadAll(project_), first);
    EXPECT_FALSE(doc_->Modified());
    // A save that cannot be written (its scratch file is blocked by a folder of
    // that name): the command reports 1692 and the previous file stays whole.
    const QByteArray second = ReadAll(project_);
    ASSERT_TRUE(QDir().mkpath(project_ + QStringLiteral(".new/x")));
    // This is the path the test's user interface returns when a project file is asked for.
    ui_.projectFile = project_;
    doc_->SetModified(true);
    EXPECT_FALSE(SaveProjectCommand(true));
    EXPECT_EQ(notices_.last(), GetText(1692));
    EXPECT_EQ(ReadAll(project_), second);
    // A save that fails leaves the document marked modified.
    EXPECT_TRUE(doc_->Modified());
    // Removing the blocking folder lets the next save write its scratch file.
    ASSERT_TRUE(QDir(project_ + QStringLiteral(".new")).removeRecursively());
    // The command saves to the chosen path and reports 1691.
    ASSERT_TRUE(SaveProjectCommand(true));
    EXPECT_EQ(statuses_.last(), GetText(1691));
    // A project called *.bak is not its own backup.
    const QString odd = File(QStringLiteral("proj/odd.bak"));
    // For "odd.bak" the backup is "odd.bak.bak", so the second save neither overwrites the project
    // with its own backup nor the other way round.
    ASSERT_TRUE(SaveProject(odd));
    const QByteArray oddFirst = ReadAll(odd);
    ASSERT_TRUE(SaveProject(odd));
    EXPECT_TRUE(ReadAll(odd).startsWith("[Projecte]"));
    EXPECT_EQ(ReadAll(odd + QStringLiteral(".bak")), oddFirst);
    AppSettings().CopiaSeguretat = false;
}

TEST_F(ProjectFileTest, DroppedProjectFilesOpenWhateverTheirLetterCase) {
    const QString path = WriteProject(
        QStringLiteral("CAPS.PJK"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]", "Arxiu=data/roads.shp"});
    // The path ends in upper-case ".PJK" and still opens as a project rather than being added as a
    // layer.
    AddDroppedFiles(*doc_, ui_, {path});
    EXPECT_EQ(doc_->Path(), path);
    EXPECT_EQ(map_->Layers().Count(), 1u);
}

// Checks each answer to the save question and then the new-project command.
TEST_F(ProjectFileTest, NewProjectAndTheSaveQuestion) {
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    // Not modified: nothing is asked.
    doc_->SetModified(false);
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_TRUE(boxes_.isEmpty());
    doc_->SetModified(true);
    // The answers are taken in order. Cancel returns false. No returns true without saving. Yes
    // saves, and because the document has no path yet, it asks for one through the save dialog.
    answers_ = {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes};
    EXPECT_FALSE(QuerySaveChanges());
    EXPECT_EQ(boxes_.last(), GetText(1680));
    EXPECT_TRUE(QuerySaveChanges());
    ui_.projectFile = project_;
    // This call takes the queued Yes, and ui_.projectFile answers the save dialog.
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_EQ(ui_.projectDialogs, QStringList{QStringLiteral("save")});
    EXPECT_TRUE(QFileInfo::exists(project_));
    EXPECT_FALSE(doc_->Modified());
    // "new": closes, takes the typed name, opens the layer dialog.
    ui_.projectName = QStringLiteral("Nou projecte");
    ui_.layerFiles = QStringList{data_ + QStringLiteral("/towns.shp")};
    // The document is no longer modified, so closing asks nothing. NewProject takes the name from
    // ui_.projectName and adds the layers listed in ui_.layerFiles.
    NewProject();
    EXPECT_EQ(doc_->Name(), QStringLiteral("Nou projecte"));
    EXPECT_TRUE(doc_->Path().isEmpty());
    ASSERT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "towns (1)");
}

// Opens an archive through a test ProjectArchives that copies the roads layer into a folder and
// registers that folder with the document. After a save elsewhere, closing the project must delete
// the folder and empty the document's list of unpacked folders.
TEST_F(ProjectFileTest, ClosingAnUnpackedProjectDeletesItsFolder) {
    const QString unpacked = File(QStringLiteral("unpacked"));
    // Stands in for the archive code: "unpacks" by copying the data.
    struct FolderArchives : ProjectArchives {
        QString data;
        QString unpacked;
        QString Unpack(const QString&, ProjectDocument& document) override {
            QDir().mkpath(unpacked + QStringLiteral("/data"));
            for (const char* ext : {"shp", "shx", "dbf"}) {
                QFile::copy(data + QStringLiteral("/roads.") + QLatin1String(ext),
                            unpacked + QStringLiteral("/data/roads.") + QLatin1String(ext));
            }
            WriteText(unpacked + QStringLiteral("/view.pjk"),
                      "[Projecte]\r\nTipus=PJK11\r\nNumCapes=1\r\n[Capa0]\r\nArxiu=data/"
                      "roads.shp\r\n");
            // Registering the folder in UnpackedFolders is what makes CloseProject delete it.
            document.UnpackedFolders() << unpacked;
            return unpacked + QStringLiteral("/view.pjk");
        }
    } archives;
    archives.data = data_;
    archives.unpacked = unpacked;
    archives_ = &archives;
    // "packed.zjk" does not exist; the test archiver ignores the name it is given.
    ASSERT_TRUE(OpenProject(File(QStringLiteral("packed.zjk"))));
    EXPECT_EQ(map_->Layers().Count(), 1u);
    // "save" asks where: the unpacked folder goes with the project.
    ui_.projectFile = project_;
    // With false the command asks for a path, which shows up as the "save" entry in
    // projectDialogs.
    ASSERT_TRUE(SaveProjectCommand(false));
    EXPECT_EQ(ui_.projectDialogs, QStringList{QStringLiteral("save")});
    EXPECT_TRUE(QFileInfo::exists(project_));
    EXPECT_EQ(doc_->Path(), project_);
    CloseProject();
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    EXPECT_TRUE(doc_->UnpackedFolders().isEmpty());
    // With unpacking switched off the archive is not unpacked and is no project.
    AppSettings().HabilitarUNZIP = false;
    EXPECT_FALSE(OpenProject(File(QStringLiteral("packed.zjk"))));
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    AppSettings().HabilitarUNZIP = true;
    // The pointer is cleared before the local archiver goes out of scope, so the fixture keeps no
    // pointer to it.
    archives_ = nullptr;
}

TEST_F(ProjectFileTest, EcwEntriesAreKeptThroughSaves) {
    // A project with no map layers is not closed by the next opening; its
    // entries must not pass into the next project.
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("only.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=0", "ECWFile1=only.ecw,1,1,0"})));
    ASSERT_EQ(doc_->EcwEntries().size(), 1);
    const QString path = WriteProject(
        QStringLiteral("ecw.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "ECWFile1=data\\mosaic.ecw,1,0,2",
         "ECWFile2=c:\\mosaics\\x.ecw,0,1,1", "ECWFile3=\\\\server\\share\\y%44z.ecw,1,1,0",
         "ECWFile5=after a gap.ecw,1,1,0", "[Capa0]", "Arxiu=data/roads.shp"});
    ASSERT_TRUE(OpenProject(path));
    ASSERT_EQ(doc_->EcwEntries().size(), 3);
    EXPECT_EQ(doc_->EcwEntries()[0].path, data_ + QStringLiteral("/mosaic.ecw"));
    // A merged project's entries come after them.
    answers_ = {QMessageBox::Yes};
    // The merged project's single entry is appended, so it is saved as ecwfile4.
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("more.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=0", "ECWFile1=more.ecw,0,0,0"})));
    ASSERT_TRUE(SaveProject(project_));
    const auto header = ReadKeys(project_)[QStringLiteral("projecte")];
    // Saving writes forward slashes, keeps the first path relative and the absolute ones absolute,
    // and keeps "%44" exactly as written.
    EXPECT_EQ(header.value(QStringLiteral("ecwfile1")), QStringLiteral("data/mosaic.ecw,1,0,2"));
    EXPECT_EQ(header.value(QStringLiteral("ecwfile2")), QStringLiteral("c:/mosaics/x.ecw,0,1,1"));
    EXPECT_EQ(header.value(QStringLiteral("ecwfile3")),
              QStringLiteral("//server/share/y%44z.ecw,1,1,0"));
    EXPECT_EQ(header.value(QStringLiteral("ecwfile4")), QStringLiteral("more.ecw,0,0,0"));
    EXPECT_FALSE(header.contains(QStringLiteral("ecwfile5")));
    CloseProject();
    // Closing clears the ECW entries along with the layers.
    EXPECT_TRUE(doc_->EcwEntries().isEmpty());
}

// Saves through a symbolic link: the link stays a link and its target gets the new content.
TEST_F(ProjectFileTest, SavingThroughALinkReplacesItsTarget) {
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    const QString real = File(QStringLiteral("real.pjk"));
    ASSERT_TRUE(WriteText(real, "old"));
    const QString link = File(QStringLiteral("proj/link.pjk"));
    // QFile::link creates a symbolic link named "link" that points at "real".
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(SaveProject(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(ReadAll(real).startsWith("[Projecte]"));
    // Paths stay relative to the folder of the project as the user named it.
    clsINI ini(link, QStringLiteral("Capa0"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("Arxiu"), ""), QStringLiteral("data/roads.shp"));
}

// Renders the full project straight to four picture types and checks the first bytes of each. It
// then checks the PNG's size, the bitmap's world file, the failure cases and the parsers for size
// and extent.
TEST_F(ProjectFileTest, BatchRendering) {
    const QString path = WriteProject(QStringLiteral("full.pjk"), FullProject());
    struct Case {
        const char* name;
        QByteArray magic;
    };
    // Each output must begin with the usual signature of its format.
    const Case cases[] = {
        {"map.png", "\x89PNG"}, {"map.bmp", "BM"}, {"map.svg", "<?xml"}, {"map.pdf", "%PDF"}};
    for (const Case& c : cases) {
        const QString out = File(QString::fromLatin1(c.name));
        QString error;
        RenderOptions options;
        options.size = QSize(200, 150);
        // A square extent on a 200 by 150 picture, so the extent is widened along x to fit the
        // picture's shape.
        options.extent = engine::Rectangle(0, 0, 100, 100);
        ASSERT_TRUE(RenderProjectToFile(path, out, options, &error)) << error.toStdString();
        EXPECT_TRUE(ReadAll(out).startsWith(c.magic)) << c.name;
    }
    const QImage png(File(QStringLiteral("map.png")));
    EXPECT_EQ(png.size(), QSize(200, 150));
    // The bitmap's world file places it on the extent (widened to the picture's shape).
    const QStringList world = QString::fromLatin1(ReadAll(File(QStringLiteral("map.bpw"))))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(world.size(), 6);
    // Height sets the scale at 100 / 150, about 0.667 units per pixel. The width then covers
    // 133.33 units, and the extra 33.33 is split over both sides, so the left edge is at -16.67.
    // The centre of the first pixel lies half a pixel further in, at about -16.33.
    EXPECT_NEAR(world[0].toDouble(), 100.0 / 150, 1e-9);
    EXPECT_NEAR(world[4].toDouble(), 0 - (100.0 / 150 * 200 - 100) / 2 + 100.0 / 150 / 2, 1e-6);
    // Failures: an unknown picture type, a missing project.
    QString error;
    // ".gif" is not one of the supported types; the call fails and fills in the error.
    EXPECT_FALSE(RenderProjectToFile(path, File(QStringLiteral("map.gif")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(RenderProjectToFile(File(QStringLiteral("none.pjk")),
                                     File(QStringLiteral("x.png")), {}, &error));
    // A missing project reports the same text, 1693, that opening a missing file does.
    EXPECT_TRUE(error.contains(GetText(1693)));
    // A size is "WIDTHxHEIGHT"; a zero side or a missing part is refused.
    EXPECT_EQ(ParseRenderSize(QStringLiteral("800x600")), std::optional<QSize>(QSize(800, 600)));
    EXPECT_FALSE(ParseRenderSize(QStringLiteral("0x600")).has_value());
    EXPECT_FALSE(ParseRenderSize(QStringLiteral("800")).has_value());
    EXPECT_TRUE(ParseRenderExtent(QStringLiteral("1,2,3,4")).has_value());
    // An extent whose first number is greater than its third is refused, and so is one with a part
    // that is not a number.
    EXPECT_FALSE(ParseRenderExtent(QStringLiteral("3,2,1,4")).has_value());
    EXPECT_FALSE(ParseRenderExtent(QStringLiteral("1,2,x,4")).has_value());
    // The renders used documents of their own: this view saw nothing of them.
    EXPECT_EQ(map_->Layers().Count(), 0u);
    EXPECT_EQ(doc_->Count(), 0);
}

}  // namespace
}  // namespace projecttest
