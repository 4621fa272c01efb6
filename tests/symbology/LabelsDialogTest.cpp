// The labels dialog driven as a user would: choosing the field, the tab, the
// position, the colour and the font, Apply and Unlabel; what the layer gets,
// and what a saved and reloaded project draws.

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

#include <memory>

#include "ProjectTestBase.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "symbology/LabelPositions.h"
#include "symbology/frmEtiquetes.h"

namespace projecttest {
namespace {

using namespace korvalen;

// A user who answers the font dialog with a font of their own.
class FontChoosingUser : public TestInteraction {
public:
    // With no font set, Exec rejects the font dialog, just as a user cancelling it would; tests
    // set this before clicking the font button.
    std::optional<QFont> font;
    // Only a QFontDialog is answered here; this override rejects any other dialog it is given.
    int Exec(QDialog& dialog) override {
        auto* fonts = qobject_cast<QFontDialog*>(&dialog);
        if (fonts == nullptr || !font) {
            return QDialog::Rejected;
        }
        fonts->setCurrentFont(*font);
        return QDialog::Accepted;
    }
};

// Each test starts with one visible point layer, "towns", whose id is kept in id_; the tests label
// it by its NAME or POP field. Only one dialog is alive at a time, in dialog_.
class LabelsDialogTest : public ProjectTestBase {
protected:
    void SetUp() override {
        ProjectTestBase::SetUp();
        id_ = AddLayerFromFile(MakePoints(QStringLiteral("towns")));
        ASSERT_NE(Layer(id_), nullptr);
        Layer(id_)->visible = true;
        // The visible flag is set first and then handed to the document to apply.
        doc_->ApplyVisibility(*Layer(id_));
    }
    void TearDown() override {
        // The dialog was built on *doc_, so it is destroyed before the base fixture tears the
        // project down.
        dialog_.reset();
        ProjectTestBase::TearDown();
    }

    frmEtiquetes& Open(const QString& id) {
        // Every call builds a new dialog that reads the layer's current labels through Etiquetar.
        // Reopening is how the tests check what Apply stored, and the assignment destroys the
        // previous dialog.
        dialog_ = std::make_unique<frmEtiquetes>(*doc_, users_, nullptr);
        dialog_->Etiquetar(*Layer(id));
        dialog_->show();
        return *dialog_;
    }
    // Opens the dialog and picks the dynamic labels' tab.
    void OpenDynamic(const QString& id) {
        Open(id);
        // Tab 0 holds the dynamic labels and tab 1 the static ones, as every test here uses them.
        Find<QTabBar>("tabTipus")->setCurrentIndex(0);
    }
    template <typename T>
    T* Find(const char* name) const {
        // The lookup is by objectName through all descendants; a missing widget is reported by its
        // name and the test carries on.
        T* widget = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void ChooseField(const QString& alias) {
        auto* fields = Find<QComboBox>("cboCamp");
        // findText gives -1 for an unknown alias, which clears the choice, so the assert then
        // reports the alias.
        fields->setCurrentIndex(fields->findText(alias));
        ASSERT_GE(fields->currentIndex(), 0) << alias.toStdString();
    }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    engine::MapLayer* Vector(const QString& id) const {
        // Null for any layer that is not an engine::MapLayer.
        return dynamic_cast<engine::MapLayer*>(Layer(id)->layer);
    }
    // The layer's renderer slot (a spare one, after a failure, when the layer has none).
    std::shared_ptr<engine::Renderer>& RendererOf(const QString& id) {
        // A reference is returned so tests can assign or reset the layer's renderer directly,
        // standing in for the rendering dialog.
        if (engine::MapLayer* layer = Vector(id)) {
            return layer->Renderer;
        }
        ADD_FAILURE() << "no vector layer " << id.toStdString();
        // The spare slot is emptied on each failure, so a caller always gets an empty renderer
        // back.
        spare_.reset();
        return spare_;
    }
    template <typename T>
    const T* RendererAs(const QString& id) const {
        const engine::MapLayer* layer = Vector(id);
        // Null both when there is no vector layer and when the renderer is of another type, so one
        // ASSERT_NE covers both cases.
        return layer != nullptr ? dynamic_cast<const T*>(layer->Renderer.get()) : nullptr;
    }

    // Passed to every dialog Open builds; tests queue colours and set a font on it before clicking
    // the matching button.
    FontChoosingUser users_;
    QString id_;
    std::unique_ptr<frmEtiquetes> dialog_;
    std::shared_ptr<engine::Renderer> spare_;
};

TEST(LabelPositionsTest, StaticEntriesAndTheirAlignments) {
    struct Case {
        int entry;
        int vertical;
        int horizontal;
    };
    // The nine entries come in rows of three that share a vertical value (entries 0-2 have 2, 3-5
    // have 5, 6-8 have 1), while the horizontal value cycles 4, 5, 3. Each entry must round-trip
    // through both functions.
    for (const Case& c : {Case{0, 2, 4}, Case{1, 2, 5}, Case{2, 2, 3}, Case{3, 5, 4}, Case{4, 5, 5},
                          Case{5, 5, 3}, Case{6, 1, 4}, Case{7, 1, 5}, Case{8, 1, 3}}) {
        const StaticAlignment alignment = AlignmentOfEntry(c.entry);
        EXPECT_EQ(alignment.vertical, c.vertical) << c.entry;
        EXPECT_EQ(alignment.horizontal, c.horizontal) << c.entry;
        EXPECT_EQ(EntryOfAlignment(c.vertical, c.horizontal), c.entry);
    }
    // Numbers the list does not make read as the top row and the left column.
    EXPECT_EQ(EntryOfAlignment(0, 0), 0);
    // Worked examples: vertical 7 is unknown and is read as entry 0's row, and horizontal 5 keeps
    // its column, giving 1. Vertical 1 starts at 6 and an unknown horizontal gives that row's
    // first entry, 6.
    EXPECT_EQ(EntryOfAlignment(2, 4), 0);
    EXPECT_EQ(EntryOfAlignment(7, 5), 1);
    EXPECT_EQ(EntryOfAlignment(1, 99), 6);
    // Entries outside 0..8 fall back to entry 0's alignment.
    EXPECT_EQ(AlignmentOfEntry(-1).vertical, 2);
    EXPECT_EQ(AlignmentOfEntry(9).horizontal, 4);
}

TEST_F(LabelsDialogTest, DynamicLabelsGetTheHeightOfTheirFontAtTheScale) {
    struct Case {
        double scale;
        double height;
    };
    // Halving the scale halves the height of the same 10-point font: 125 at 1:50000 and 62.5 at
    // 1:25000.
    for (const Case& c : {Case{50000, 125}, Case{25000, 62.5}}) {
        doc_->ApplyScale(c.scale);
        // The mark is cleared first, so the Modified() check below proves that Apply set it.
        doc_->SetModified(false);
        OpenDynamic(id_);
        ChooseField(QStringLiteral("NAME"));
        Click("btnAplicar");
        const auto* placer = RendererAs<engine::LabelPlacer>(id_);
        ASSERT_NE(placer, nullptr);
        EXPECT_EQ(placer->Field, "NAME");
        // With only a field chosen, the placer draws every label with its default symbol.
        EXPECT_TRUE(placer->UseDefault);
        EXPECT_DOUBLE_EQ(placer->DefaultSymbol.Font.Size, 10);
        EXPECT_DOUBLE_EQ(placer->DefaultSymbol.Height, c.height);
        // A new layer's labels go below their features.
        EXPECT_TRUE(placer->PlaceBelow);
        EXPECT_FALSE(placer->PlaceAbove || placer->PlaceOn);
        EXPECT_TRUE(Layer(id_)->labeled);
        EXPECT_TRUE(Layer(id_)->labelDynamic);
        EXPECT_TRUE(doc_->Modified());
    }
}

TEST_F(LabelsDialogTest, StaticPositionsSetTheSymbolsAlignments) {
    struct Case {
        int entry;
        int vertical;
        int horizontal;
    };
    // The cases cover two opposite corners of the grid and entry 0; the expected values match the
    // table in StaticEntriesAndTheirAlignments.
    for (const Case& c : {Case{4, 5, 5}, Case{8, 1, 3}, Case{0, 2, 4}}) {
        Open(id_);
        Find<QTabBar>("tabTipus")->setCurrentIndex(1);
        ASSERT_EQ(Find<QComboBox>("cboAlineacio")->count(), 9);
        // The margin box does not show on the static tab.
        EXPECT_FALSE(Find<QSpinBox>("txtMargin")->isVisible());
        ChooseField(QStringLiteral("POP"));
        Find<QComboBox>("cboAlineacio")->setCurrentIndex(c.entry);
        Click("btnAplicar");
        const auto* labels = RendererAs<engine::LabelRenderer>(id_);
        ASSERT_NE(labels, nullptr) << c.entry;
        EXPECT_EQ(labels->Field, "POP");
        // Static labels keep the position in the alignments of their first symbol.
        EXPECT_EQ(labels->Symbol(0).VerticalAlignment, c.vertical) << c.entry;
        EXPECT_EQ(labels->Symbol(0).HorizontalAlignment, c.horizontal) << c.entry;
        EXPECT_FALSE(Layer(id_)->labelDynamic);
        // Opening again shows the position applied.
        Open(id_);
        EXPECT_EQ(Find<QTabBar>("tabTipus")->currentIndex(), 1);
        EXPECT_EQ(Find<QComboBox>("cboAlineacio")->currentIndex(), c.entry);
        EXPECT_EQ(Find<QComboBox>("cboCamp")->currentText(), QStringLiteral("POP"));
    }
}

TEST_F(LabelsDialogTest, SettingsReadBackWhenTheDialogOpensAgain) {
    // The colour queued here answers the colour dialog that picColor opens.
    users_.PushColor(QColor(0x12, 0x34, 0x56));
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(300);  // beyond the largest size offered
    chosen.setBold(true);
    users_.font = chosen;
    OpenDynamic(id_);
    ChooseField(QStringLiteral("NAME"));
    Click("picColor");
    Click("txtFont");
    EXPECT_EQ(Find<QPushButton>("txtFont")->text(), QStringLiteral("DejaVu Serif"));
    // PositionOn is one of the named positions; the dynamic tab stores it in the placer's PlaceOn
    // flag.
    Find<QComboBox>("cboAlineacio")->setCurrentIndex(PositionOn);
    Find<QSpinBox>("txtMargin")->setValue(7);
    Find<QCheckBox>("chkDuplicates")->setChecked(true);
    Find<QCheckBox>("chkAutoScale")->setChecked(true);
    Click("btnAplicar");
    const auto* placer = RendererAs<engine::LabelPlacer>(id_);
    ASSERT_NE(placer, nullptr);
    EXPECT_EQ(placer->DefaultSymbol.Color, engine::FromQColor(QColor(0x12, 0x34, 0x56)));
    EXPECT_EQ(placer->DefaultSymbol.Font.Name, "DejaVu Serif");
    // The font was asked at 300 points but is stored at 128.
    EXPECT_DOUBLE_EQ(placer->DefaultSymbol.Font.Size, 128);
    EXPECT_TRUE(placer->DefaultSymbol.Font.Bold);
    EXPECT_TRUE(placer->PlaceOn);
    // A single margin value fills both SymbolHeight and SymbolWidth.
    EXPECT_EQ(placer->SymbolHeight, 7);
    EXPECT_EQ(placer->SymbolWidth, 7);
    EXPECT_TRUE(placer->AllowDuplicates);
    EXPECT_TRUE(Layer(id_)->labelAutoScale);

    // A cancelled colour or font dialog changes nothing.
    users_.font.reset();
    // The font is now unset and no colour is queued, so both dialogs end unanswered, and the
    // checks below expect every earlier setting to survive.
    Open(id_);
    Click("picColor");
    Click("txtFont");
    EXPECT_EQ(dialog_->LabelColor(), engine::FromQColor(QColor(0x12, 0x34, 0x56)));
    EXPECT_EQ(dialog_->LabelFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(dialog_->LabelFont().pointSizeF(), 128);
    EXPECT_EQ(Find<QComboBox>("cboAlineacio")->currentIndex(), PositionOn);
    EXPECT_EQ(Find<QSpinBox>("txtMargin")->value(), 7);
    EXPECT_TRUE(Find<QCheckBox>("chkDuplicates")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("chkAutoScale")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chkMask")->isEnabled());
}

TEST_F(LabelsDialogTest, UnlabelGivesBackTheRendererTheLayerHadBefore) {
    auto values = std::make_shared<engine::ValueMapRenderer>();
    values->Field = "NAME";
    // The layer starts out drawn by a renderer of its own; rendererKind is set with it so the
    // dialog sees both.
    RendererOf(id_) = values;
    Layer(id_)->rendererKind = RenderUniqueValues;
    OpenDynamic(id_);
    // Features drawn by a renderer of their own never get the layer's symbol under the labels.
    EXPECT_FALSE(Find<QCheckBox>("chkBackground")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chkBackground")->isEnabled());
    ChooseField(QStringLiteral("NAME"));
    Click("btnAplicar");
    const auto* placer = RendererAs<engine::LabelPlacer>(id_);
    ASSERT_NE(placer, nullptr);
    // The very same renderer object is kept under the labels, so pointer equality holds.
    EXPECT_EQ(placer->BackgroundRenderer, values);
    // Opened again on the labelled layer, Unlabel still knows the renderer.
    Open(id_);
    Click("btnTreure");
    // Unlabel hands back that same object, taken from the labelled layer in a dialog that never
    // saw the renderer before labelling.
    EXPECT_EQ(RendererOf(id_), values);
    EXPECT_FALSE(Layer(id_)->labeled);
    // A layer drawn with its single symbol keeps no renderer.
    Layer(id_)->rendererKind = RenderSingleSymbol;
    // No renderer at all: after Apply and Unlabel the slot must be empty again, with none made up.
    RendererOf(id_).reset();
    Open(id_);
    ChooseField(QStringLiteral("NAME"));
    Click("btnAplicar");
    Click("btnTreure");
    EXPECT_EQ(RendererOf(id_), nullptr);
}

// The rendering dialog may change the layer's renderer while this dialog stays
// open (both are windows of their own); Apply and Unlabel then keep the new one.
TEST_F(LabelsDialogTest, ARendererChangedWhileTheDialogIsOpenIsKept) {
    // Unlabelled: the new renderer goes under the labels, and comes back on Unlabel.
    OpenDynamic(id_);
    // The renderer is swapped after the dialog opened, so Apply must read the layer's renderer
    // when it runs, not when the dialog opened.
    auto values = std::make_shared<engine::ValueMapRenderer>();
    values->Field = "NAME";
    RendererOf(id_) = values;
    Layer(id_)->rendererKind = RenderUniqueValues;
    ChooseField(QStringLiteral("NAME"));
    Click("btnAplicar");
    const auto* placer = RendererAs<engine::LabelPlacer>(id_);
    ASSERT_NE(placer, nullptr);
    EXPECT_EQ(placer->BackgroundRenderer, values);
    Click("btnTreure");
    EXPECT_EQ(RendererOf(id_), values);

    // Labelled: the renderer put under the labels replaces the one they had.
    Click("btnAplicar");
    auto breaks = std::make_shared<engine::ClassBreaksRenderer>();
    auto* labels = dynamic_cast<engine::LabelPlacer*>(RendererOf(id_).get());
    ASSERT_NE(labels, nullptr);
    // Stands in for the rendering dialog changing the renderer under labels that already exist.
    labels->BackgroundRenderer = breaks;
    Layer(id_)->rendererKind = RenderClassBreaks;
    Click("btnTreure");
    // Unlabel returns the class-breaks renderer, not the value map that was under the labels
    // before.
    EXPECT_EQ(RendererOf(id_), breaks);
}

TEST_F(LabelsDialogTest, ApplyWithoutAFieldRemovesTheLabels) {
    Open(id_);
    // A layer never labelled opens on the static labels, with no field chosen.
    EXPECT_EQ(Find<QTabBar>("tabTipus")->currentIndex(), 1);
    EXPECT_EQ(Find<QComboBox>("cboCamp")->currentIndex(), -1);
    ChooseField(QStringLiteral("NAME"));
    Click("btnAplicar");
    ASSERT_TRUE(Layer(id_)->labeled);
    // Index -1 clears the field choice; Apply then behaves as Unlabel, and the layer, which had no
    // renderer, is left with none.
    Find<QComboBox>("cboCamp")->setCurrentIndex(-1);
    Click("btnAplicar");
    EXPECT_FALSE(Layer(id_)->labeled);
    EXPECT_EQ(RendererOf(id_), nullptr);
}

TEST_F(LabelsDialogTest, PolygonLayersPlaceTheirLabelsAtEntryTwo) {
    const QString zones = AddLayerFromFile(MakePolygons(QStringLiteral("zones")));
    ASSERT_NE(Layer(zones), nullptr);
    OpenDynamic(zones);
    // For polygons the position cannot be chosen on the dynamic tab, which shows PositionBelow.
    EXPECT_FALSE(Find<QComboBox>("cboAlineacio")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("cboAlineacio")->currentIndex(), PositionBelow);
    Find<QTabBar>("tabTipus")->setCurrentIndex(1);
    EXPECT_TRUE(Find<QComboBox>("cboAlineacio")->isEnabled());
    ChooseField(QStringLiteral("NAME"));
    // Entry 7 is chosen here, yet reopening reads entry 2 back: static polygon labels are read at
    // entry two whatever was applied.
    Find<QComboBox>("cboAlineacio")->setCurrentIndex(7);
    Click("btnAplicar");
    ASSERT_NE(RendererAs<engine::LabelRenderer>(zones), nullptr);
    Open(zones);
    EXPECT_EQ(Find<QTabBar>("tabTipus")->currentIndex(), 1);
    EXPECT_EQ(Find<QComboBox>("cboAlineacio")->currentIndex(), 2);
}

TEST_F(LabelsDialogTest, ASavedAndReloadedProjectDrawsTheSameLabels) {
    map_->SetExtent(engine::Rectangle(0, 0, 100, 100));
    doc_->ApplyScale(20000);
    // Both label kinds go through the same round: labels change the picture, and a saved and
    // reopened project draws the same picture again.
    for (const bool dynamic : {true, false}) {
        SCOPED_TRACE(dynamic);
        Open(id_);
        Find<QTabBar>("tabTipus")->setCurrentIndex(dynamic ? 0 : 1);
        ChooseField(QStringLiteral("NAME"));
        // The dynamic tab takes PositionOn and the static tab takes entry 4.
        Find<QComboBox>("cboAlineacio")->setCurrentIndex(dynamic ? PositionOn : 4);
        Click("btnAplicar");
        map_->Refresh();
        const QImage labelled = map_->Picture();
        Click("btnTreure");
        map_->Refresh();
        const QImage plain = map_->Picture();
        EXPECT_NE(labelled, plain);
        // Applied again so that the saved project holds the labels.
        Click("btnAplicar");
        // The dialog goes first, because it was built on the project that is about to be closed.
        dialog_.reset();
        const QString project = File(QStringLiteral("labelled.pjk"));
        ASSERT_TRUE(SaveProject(project));
        CloseProject();
        ASSERT_TRUE(OpenProject(project));
        ASSERT_EQ(doc_->Count(), 1);
        // id_ is taken from the reloaded record, so the next round and the fixture's dialog work
        // on that layer.
        id_ = doc_->At(0)->id;
        // The same extent as before the save, so the two pictures are drawn over the same area.
        map_->SetExtent(engine::Rectangle(0, 0, 100, 100));
        map_->Refresh();
        EXPECT_EQ(map_->Picture(), labelled);
    }
}

TEST_F(LabelsDialogTest, TheDialogSpeaksTheCurrentLanguage) {
    // The language in use is saved here and restored at the end, so later tests see it unchanged.
    const int language = Resources().Language();
    OpenDynamic(id_);
    for (const int other : {3, 0}) {
        Resources().Language(other);
        // Changing the language alone does not update the texts; Retranslate reads each of them
        // again for the current language.
        dialog_->Retranslate();
        EXPECT_EQ(dialog_->windowTitle(), GetText(1070));
        EXPECT_EQ(Find<QPushButton>("btnTreure")->text(), GetText(1079));
        EXPECT_EQ(Find<QTabBar>("tabTipus")->tabText(1), GetText(1086));
        EXPECT_EQ(Find<QComboBox>("cboAlineacio")->itemText(2), GetText(1082));
    }
    EXPECT_NE(GetText(1070, {}), QString());
    Resources().Language(language);
}

}  // namespace
}  // namespace projecttest
