// The layer properties dialog driven as a user would: the general tab of
// vector and image layers, the alias grid (marks, editing, sorting), Apply,
// the rendering button and the documentation file.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "Fixtures.h"
#include "ProjectTestBase.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "project/LayerSettings.h"
#include "project/properties/frmPropietats.h"

namespace projecttest {
namespace {

using namespace korvalen;

// Drives the layer properties dialog frmPropietats through widget clicks, key presses and header
// clicks, then checks the layer record, the document and the files it writes. SetUp adds a towns
// point layer, and Open builds a new dialog on a layer; widgets are found by object name, and
// Apply is a click on btnAceptar. Grid rows are found by field name, and each mark is a string
// kept under kMarkRole. The fixture's GridSort outlives each dialog, so a sort in one opening
// affects the next. Browse buttons take the file named in ui_.projectFile.
constexpr int kMarkRole = Qt::UserRole + 1;

class PropertiesDialogTest : public ProjectTestBase {
protected:
    // The layers command is registered as a counter before any dialog exists; the towns layer
    // added here is the one most tests open.
    void SetUp() override {
        ProjectTestBase::SetUp();
        commands_.Register(QStringLiteral("layers"), [this] { ++renderingRuns_; });
        id_ = AddLayerFromFile(MakePoints(QStringLiteral("towns")));
        ASSERT_NE(Layer(id_), nullptr);
    }
    void TearDown() override {
        // Released ahead of the base teardown, since the dialog was built on the base fixture's
        // document and settings.
        dialog_.reset();
        ProjectTestBase::TearDown();
    }

    // Each call builds a new dialog and drops the previous one; sort_ is passed in so the sort
    // order outlives it. The dialog is shown so that visibility checks and mouse clicks reach real
    // widgets.
    frmPropietats& Open(const QString& id) {
        dialog_ = std::make_unique<frmPropietats>(*doc_, ui_, &commands_, sort_, nullptr);
        dialog_->Open(*Layer(id));
        dialog_->show();
        return *dialog_;
    }
    // A missing widget records a failure and the call returns nullptr.
    template <typename T>
    T* Find(const char* name) const {
        T* widget = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTableWidget* Grid() const { return Find<QTableWidget>("grdAlias"); }
    // A missing field records a failure and gives row 0, so later checks fall on the first row.
    int Row(const QString& field) const {
        for (int r = 0; r < Grid()->rowCount(); ++r) {
            if (Grid()->item(r, frmPropietats::ColName)->text() == field) {
                return r;
            }
        }
        ADD_FAILURE() << "no row " << field.toStdString();
        return 0;
    }
    QStringList Names() const {
        QStringList names;
        for (int r = 0; r < Grid()->rowCount(); ++r) {
            names << Grid()->item(r, frmPropietats::ColName)->text();
        }
        return names;
    }
    // Marks seen here are "lightning" for the hyperlink field and "accept" or "cancel" for
    // visibility.
    QString Mark(const QString& field, int column) const {
        return Grid()->item(Row(field), column)->data(kMarkRole).toString();
    }
    // A click on a cell of the grid, where the user would click.
    void ClickCell(const QString& field, int column) {
        QTableWidgetItem* item = Grid()->item(Row(field), column);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport, not to the
        // table.
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualItemRect(item).center());
    }
    void ClickHeader(int column) {
        QHeaderView* header = Grid()->horizontalHeader();
        // Middle of the column's section: its left edge from sectionViewportPosition plus half its
        // width, at half the header's height.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }

    // An 8-bit bitmap whose palette indices are its values.
    QString AddValueImage() {
        const QString bmp = File(QStringLiteral("classes.bmp"));
        EXPECT_TRUE(WriteBmp(bmp, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, true));
        EXPECT_TRUE(WriteWorldFile(File(QStringLiteral("classes.bpw")), 10, 105, 215));
        // Returns the id of the new image layer.
        return AddLayerFromFile(bmp);
    }

    CommandRegistry commands_;
    // Runs of the layers command; the rendering button triggers it.
    int renderingRuns_ = 0;
    // Shared by every dialog the fixture opens, so the last sort carries between openings.
    GridSort sort_;
    QString id_;
    std::unique_ptr<frmPropietats> dialog_;
};

// 437 and 850 give entry 1, and 1250, 1252 and 1258 give entry 2. The values 0, 65001, -1 and
// 1259, just past that range, give entry 0.
TEST(CodePageEntryTest, WindowsCodePagesByKind) {
    struct Case {
        int codePage;
        int entry;
    };
    for (const Case& c : {Case{0, 0}, Case{65001, 0}, Case{-1, 0}, Case{437, 1}, Case{850, 1},
                          Case{1252, 2}, Case{1250, 2}, Case{1258, 2}, Case{1259, 0}}) {
        EXPECT_EQ(frmPropietats::CodePageEntry(c.codePage), c.entry) << c.codePage;
    }
}

TEST_F(PropertiesDialogTest, AVectorLayerShowsItsFieldsAndCodePage) {
    // hotField is set before opening, so the dialog must show the lightning mark on NAME.
    Layer(id_)->hotField = QStringLiteral("NAME");
    Open(id_);
    EXPECT_EQ(dialog_->windowTitle(), GetText(1400, Layer(id_)->displayName));
    auto* tabs = Find<QTabWidget>("tabOpcions");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), GetText(1402));
    EXPECT_EQ(Find<QLineEdit>("txtNom")->text(), Layer(id_)->displayName);
    EXPECT_TRUE(Find<QLineEdit>("txtPath")->isReadOnly());
    // For a vector layer the code page box is shown but disabled, with three entries.
    EXPECT_TRUE(Find<QComboBox>("cboANSIOEM")->isVisible());
    EXPECT_FALSE(Find<QComboBox>("cboANSIOEM")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("cboANSIOEM")->count(), 3);
    // The data file box appears only for image layers.
    EXPECT_FALSE(Find<QLineEdit>("txtDATFile")->isVisible());
    // Sorted by name, descending at the first sort.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("POP"), QStringLiteral("NAME")}));
    EXPECT_EQ(Mark(QStringLiteral("NAME"), frmPropietats::ColHotlink), QStringLiteral("lightning"));
    EXPECT_EQ(Mark(QStringLiteral("POP"), frmPropietats::ColHotlink), QString());
    EXPECT_EQ(Mark(QStringLiteral("POP"), frmPropietats::ColVisible), QStringLiteral("accept"));
}

TEST_F(PropertiesDialogTest, HeaderClicksSortAndTheOrderCarriesToTheNextOpening) {
    // The order comes from the shared sort_ state, not from the dialog.
    Open(id_);
    EXPECT_EQ(Names().first(), QStringLiteral("POP"));
    ClickHeader(frmPropietats::ColName);
    EXPECT_EQ(Names().first(), QStringLiteral("NAME"));
    // Opening again sorts by name once more: the last sort was by name, so the order turns.
    Open(id_);
    EXPECT_EQ(Names().first(), QStringLiteral("POP"));
    // Another column sorts descending first.
    Grid()
        ->item(Row(QStringLiteral("NAME")), frmPropietats::ColAlias)
        ->setText(QStringLiteral("b"));
    Grid()->item(Row(QStringLiteral("POP")), frmPropietats::ColAlias)->setText(QStringLiteral("a"));
    ClickHeader(frmPropietats::ColAlias);
    EXPECT_EQ(Names().first(), QStringLiteral("NAME"));
    // A second click on the same header turns the order to ascending.
    ClickHeader(frmPropietats::ColAlias);
    EXPECT_EQ(Names().first(), QStringLiteral("POP"));
}

TEST_F(PropertiesDialogTest, MarksAndAliasesGoToTheRecordOnApply) {
    Open(id_);
    ClickCell(QStringLiteral("POP"), frmPropietats::ColVisible);
    EXPECT_EQ(Mark(QStringLiteral("POP"), frmPropietats::ColVisible), QStringLiteral("cancel"));
    // The hyperlink mark moves from one field to the other; a second click clears it.
    ClickCell(QStringLiteral("NAME"), frmPropietats::ColHotlink);
    ClickCell(QStringLiteral("POP"), frmPropietats::ColHotlink);
    EXPECT_EQ(Mark(QStringLiteral("NAME"), frmPropietats::ColHotlink), QString());
    EXPECT_EQ(Mark(QStringLiteral("POP"), frmPropietats::ColHotlink), QStringLiteral("lightning"));
    // Typing over an alias cell replaces its text.
    Grid()->setFocus();
    Grid()->setCurrentCell(Row(QStringLiteral("NAME")), frmPropietats::ColAlias);
    QTest::keyClicks(Grid(), QStringLiteral("T"));
    // The line edit made for the cell lives in the viewport.
    auto* editor = Grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Enter belongs to the edit while it runs, not to Apply.
    EXPECT_FALSE(Find<QPushButton>("btnAceptar")->isDefault());
    QTest::keyClicks(editor, QStringLiteral("own"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid takes the text once the edit has ended.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Find<QPushButton>("btnAceptar")->isDefault());
    EXPECT_EQ(Grid()->item(Row(QStringLiteral("NAME")), frmPropietats::ColAlias)->text(),
              QStringLiteral("Town"));
    Find<QLineEdit>("txtNom")->setText(QStringLiteral("Towns"));
    Find<QLineEdit>("txtGrup")->setText(QStringLiteral("Places"));
    Find<QCheckBox>("chkLocked")->setChecked(true);
    // Cleared so that the Modified check below shows Apply itself marked the document.
    doc_->SetModified(false);
    Click("btnAceptar");
    LayerRecord& record = *Layer(id_);
    EXPECT_EQ(record.hotField, QStringLiteral("POP"));
    EXPECT_EQ(record.fields.Item(QStringLiteral("NAME"))->Alias(), QStringLiteral("Town"));
    EXPECT_FALSE(record.fields.Item(QStringLiteral("POP"))->Visible);
    EXPECT_TRUE(record.fields.Item(QStringLiteral("NAME"))->Visible);
    EXPECT_EQ(record.displayName, QStringLiteral("Towns"));
    EXPECT_EQ(record.group, QStringLiteral("Places"));
    EXPECT_TRUE(record.locked);
    EXPECT_TRUE(doc_->Modified());
    EXPECT_EQ(dialog_->windowTitle(), GetText(1400, QStringLiteral("Towns")));

    // An alias emptied in the grid reads back as the field's name.
    Grid()->item(Row(QStringLiteral("NAME")), frmPropietats::ColAlias)->setText(QString());
    // POP already holds the hyperlink mark, so this click clears it and hotField goes empty.
    ClickCell(QStringLiteral("POP"), frmPropietats::ColHotlink);
    Click("btnAceptar");
    EXPECT_EQ(record.fields.Item(QStringLiteral("NAME"))->Alias(), QStringLiteral("NAME"));
    EXPECT_EQ(record.hotField, QString());
}

TEST_F(PropertiesDialogTest, SettingsSurviveSavingAndReloadingTheProject) {
    // The changes are applied, saved to towns.pjk and reopened; a new dialog on the reopened layer
    // must show the same name, alias and marks.
    Open(id_);
    Grid()
        ->item(Row(QStringLiteral("POP")), frmPropietats::ColAlias)
        ->setText(QStringLiteral("Inhabitants"));
    ClickCell(QStringLiteral("NAME"), frmPropietats::ColVisible);
    ClickCell(QStringLiteral("NAME"), frmPropietats::ColHotlink);
    Find<QLineEdit>("txtNom")->setText(QStringLiteral("Towns"));
    Click("btnAceptar");
    // The dialog is dropped before the project closes.
    dialog_.reset();
    const QString project = File(QStringLiteral("towns.pjk"));
    ASSERT_TRUE(SaveProject(project));
    CloseProject();
    ASSERT_TRUE(OpenProject(project));
    ASSERT_EQ(doc_->Count(), 1);
    // The reopened project holds only this layer, so it is taken by position.
    Open(doc_->At(0)->id);
    EXPECT_EQ(Find<QLineEdit>("txtNom")->text(), QStringLiteral("Towns"));
    EXPECT_EQ(Grid()->item(Row(QStringLiteral("POP")), frmPropietats::ColAlias)->text(),
              QStringLiteral("Inhabitants"));
    EXPECT_EQ(Mark(QStringLiteral("NAME"), frmPropietats::ColVisible), QStringLiteral("cancel"));
    EXPECT_EQ(Mark(QStringLiteral("NAME"), frmPropietats::ColHotlink), QStringLiteral("lightning"));
}

TEST_F(PropertiesDialogTest, ModifyRenderingRunsTheRenderingCommand) {
    Open(id_);
    Click("btnRender");
    EXPECT_EQ(renderingRuns_, 1);
}

// The dialog stays open while the user makes another layer active; its button
// still opens the rendering of the layer whose properties it shows.
TEST_F(PropertiesDialogTest, ModifyRenderingIsForTheDialogsOwnLayer) {
    const QString other = AddLayerFromFile(MakePoints(QStringLiteral("wells")));
    ASSERT_NE(Layer(other), nullptr);
    Open(id_);
    doc_->SetActiveLayer(Layer(other));
    const LayerRecord* activeWhenRun = nullptr;
    // A second handler registered under the same name records the active layer at the moment the
    // command runs. That must be the dialog's layer, not the one made active above.
    commands_.Register(QStringLiteral("layers"), [&] { activeWhenRun = doc_->ActiveLayer(); });
    Click("btnRender");
    EXPECT_EQ(activeWhenRun, Layer(id_));
}

TEST_F(PropertiesDialogTest, TheDocumentationFileCarriesTheSettingsToAnotherProject) {
    // Apply runs first, then the scales are set directly on the record. btnDJK writes towns.djk,
    // and adding towns.shp to a fresh project must bring back the alias, hyperlink field and
    // scales without notices.
    Open(id_);
    Grid()
        ->item(Row(QStringLiteral("NAME")), frmPropietats::ColAlias)
        ->setText(QStringLiteral("Town"));
    ClickCell(QStringLiteral("POP"), frmPropietats::ColHotlink);
    Click("btnAceptar");
    Layer(id_)->minScale = 1000;
    Layer(id_)->maxScale = 50000;
    Click("btnDJK");
    const QString djk = File(QStringLiteral("towns.djk"));
    ASSERT_TRUE(QFile::exists(djk));
    // The write ends with a rename, so no .new file may remain beside the result.
    EXPECT_FALSE(QFile::exists(djk + QStringLiteral(".new")));
    ASSERT_FALSE(boxes_.isEmpty());
    // Success is reported in a message box with text 1441.
    EXPECT_EQ(boxes_.last(), GetText(1441));
    // Written again, the file is replaced whole.
    Click("btnDJK");
    EXPECT_EQ(boxes_.last(), GetText(1441));
    dialog_.reset();
    CloseProject();
    const QString again = AddLayerFromFile(File(QStringLiteral("towns.shp")));
    ASSERT_NE(Layer(again), nullptr);
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Layer(again)->fields.Item(QStringLiteral("NAME"))->Alias(), QStringLiteral("Town"));
    EXPECT_EQ(Layer(again)->hotField, QStringLiteral("POP"));
    EXPECT_EQ(Layer(again)->minScale, 1000);
    EXPECT_EQ(Layer(again)->maxScale, 50000);
}

TEST_F(PropertiesDialogTest, TheDocumentationFileReportsAFailedWrite) {
    Open(id_);
    // A folder where the file should go makes the rename fail.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("towns.djk")));
    Click("btnDJK");
    ASSERT_FALSE(notices_.isEmpty());
    // A failed write comes as a notice with text 1440, not as a box.
    EXPECT_EQ(notices_.last(), GetText(1440));
}

TEST_F(PropertiesDialogTest, AnImageLayerShowsItsValueRasterAndNoAliasTab) {
    // The image layer must show one tab, hide the code page box, disable the index box and offer
    // the queryable box with its value file filled in.
    const QString image = AddValueImage();
    ASSERT_NE(Layer(image), nullptr);
    ASSERT_NE(Layer(image)->rasterKind, RasterNone);
    Open(image);
    EXPECT_EQ(Find<QTabWidget>("tabOpcions")->count(), 1);
    EXPECT_FALSE(Find<QComboBox>("cboANSIOEM")->isVisible());
    EXPECT_FALSE(Find<QCheckBox>("chkIndex")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("chkConsultable")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>("txtDATFile")->text(), Layer(image)->valueFile);
    // Made queryable.
    Find<QCheckBox>("chkConsultable")->setChecked(true);
    Click("btnAceptar");
    // Checking queryable and applying makes this the document's queryable raster.
    EXPECT_EQ(doc_->QueryableRaster(), Layer(image));
    EXPECT_TRUE(notices_.isEmpty());
    // Emptying the data file leaves the layer without values.
    Find<QLineEdit>("txtDATFile")->clear();
    Click("btnAceptar");
    ASSERT_EQ(notices_.size(), 1);
    // One notice with text 1426; the layer loses its raster kind and its queryable state, and the
    // document loses its queryable raster.
    EXPECT_EQ(notices_[0], GetText(1426));
    EXPECT_EQ(Layer(image)->rasterKind, RasterNone);
    EXPECT_FALSE(Layer(image)->queryable);
    EXPECT_EQ(doc_->QueryableRaster(), nullptr);
    EXPECT_FALSE(Find<QCheckBox>("chkConsultable")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>("chkConsultable")->isChecked());
    // The browse button brings the file back and lets the layer be queried again.
    ui_.projectFile = File(QStringLiteral("classes.bmp"));
    Click("btnDATFile");
    EXPECT_EQ(Find<QLineEdit>("txtDATFile")->text(), ui_.projectFile);
    EXPECT_TRUE(Find<QCheckBox>("chkConsultable")->isEnabled());
    Click("btnAceptar");
    EXPECT_EQ(notices_.size(), 1);
    // Still one notice, so the second Apply raised nothing new.
    EXPECT_EQ(Layer(image)->rasterKind, RasterBitmap256);
}

// The alias page is no tab of an image layer's dialog, so nothing of it may
// show over the general tab: neither in a new dialog nor in one that showed
// a vector layer before.
TEST_F(PropertiesDialogTest, AnImageLayersDialogShowsNothingOfTheAliasPage) {
    const QString image = AddValueImage();
    ASSERT_NE(Layer(image), nullptr);
    Open(image);
    // picContainer1 holds the alias page and must stay hidden for the image layer.
    EXPECT_FALSE(Find<QWidget>("picContainer1")->isVisible());
    // The same dialog, reopened on the vector layer, has two tabs and shows the page once tab 1 is
    // current.
    dialog_->Open(*Layer(id_));
    EXPECT_EQ(Find<QTabWidget>("tabOpcions")->count(), 2);
    Find<QTabWidget>("tabOpcions")->setCurrentIndex(1);
    EXPECT_TRUE(Find<QWidget>("picContainer1")->isVisible());
    // Back to the image in that same dialog, the page must hide again.
    dialog_->Open(*Layer(image));
    EXPECT_FALSE(Find<QWidget>("picContainer1")->isVisible());
}

TEST_F(PropertiesDialogTest, TheDbaseFileOfAnImageMustOpenAsATable) {
    const QString image = AddValueImage();
    ASSERT_NE(Layer(image), nullptr);
    Open(image);
    struct Case {
        QString file;
        bool opens;
    };
    // notes.dbf holds plain text, not a table. The failing file is tried first, so the second pass
    // shows that a good file still opens after a bad one.
    const QString table = File(QStringLiteral("towns.dbf"));  // beside the point layer
    const QString notTable = File(QStringLiteral("notes.dbf"));
    ASSERT_TRUE(WriteText(notTable, "not a table"));
    for (const Case& c : {Case{notTable, false}, Case{table, true}}) {
        // Cleared on each pass, so each pass compares only its own notices.
        notices_.clear();
        ui_.projectFile = c.file;
        Click("btnDB");
        Click("btnAceptar");
        EXPECT_EQ(Layer(image)->dbOpened, c.opens) << c.file.toStdString();
        // After a failure the box is emptied; after success it shows the chosen path.
        EXPECT_EQ(Find<QLineEdit>("txtDB")->text(), c.opens ? c.file : QString());
        EXPECT_EQ(notices_, c.opens ? QStringList() : QStringList{GetText(1627)});
    }
}

// A dBase file that failed to open is not attached: later Applies that leave
// the box empty have nothing to open and nothing to report.
TEST_F(PropertiesDialogTest, AFailedDbaseFileIsReportedOnce) {
    const QString image = AddValueImage();
    ASSERT_NE(Layer(image), nullptr);
    const QString notTable = File(QStringLiteral("notes.dbf"));
    ASSERT_TRUE(WriteText(notTable, "not a table"));
    Open(image);
    ui_.projectFile = notTable;
    Click("btnDB");
    Click("btnAceptar");
    EXPECT_EQ(notices_, QStringList{GetText(1627)});
    Find<QLineEdit>("txtNom")->setText(QStringLiteral("classes"));
    // An Apply that only renames must add no second notice, since the bad file was not kept.
    Click("btnAceptar");
    EXPECT_EQ(notices_, QStringList{GetText(1627)});
    EXPECT_EQ(Layer(image)->displayName, QStringLiteral("classes"));
    // Opened again, the dialog shows no file and Apply stays quiet.
    Open(image);
    EXPECT_TRUE(Find<QLineEdit>("txtDB")->text().isEmpty());
    Click("btnAceptar");
    EXPECT_EQ(notices_, QStringList{GetText(1627)});
}

TEST_F(PropertiesDialogTest, TheDialogSpeaksTheCurrentLanguage) {
    // The language is switched to 3 and then 0, with Retranslate after each switch; tab, button,
    // header and combo texts must match GetText each time. The original language is restored so
    // later tests read their texts as before.
    const int language = Resources().Language();
    Open(id_);
    for (const int other : {3, 0}) {
        Resources().Language(other);
        dialog_->Retranslate();
        EXPECT_EQ(Find<QTabWidget>("tabOpcions")->tabText(0), GetText(1401));
        EXPECT_EQ(Find<QPushButton>("btnDJK")->text(), GetText(1415));
        EXPECT_EQ(Grid()->horizontalHeaderItem(frmPropietats::ColName)->text(), GetText(1450));
        EXPECT_EQ(Find<QComboBox>("cboANSIOEM")->itemText(0), GetText(1421));
    }
    Resources().Language(language);
}

}  // namespace
}  // namespace projecttest
