// The rendering dialog driven as a user would: open on a layer, choose a
// kind and its fields, generate, edit the legend, apply; then the layer's
// renderer, the layer manager's legend rows and pictures, the map, and the
// same after saving and opening the project again.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "SymbologyFixture.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/LegendPicture.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"
#include "foundation/CommandRegistry.h"
#include "foundation/FormUtils.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "project/LayerRecord.h"
#include "symbology/RenderingCommands.h"
#include "symbology/frmRepresentacio.h"

namespace symbologytest {
namespace {

using namespace korvalen;

// Converts a picture to RGB32 so that two pictures compare by their pixels alone, whatever format
// each was drawn in; PixelsOf also relies on this.
QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Pixels of a colour (an engine colour number) in a picture.
int PixelsOf(const QImage& picture, std::uint32_t color) {
    const QImage image = Rgb(picture);
    const QRgb wanted = engine::ToQColor(color).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == wanted ? 1 : 0;
        }
    }
    return count;
}

// Each test builds layers through the base fixture, opens the dialog with Open, and drives its
// controls by object name through the helpers below.
class RenderingDialogTest : public SymbologyTest {
protected:
    // The dialog was built on doc_ and ui_ from the base fixture, so it is destroyed before the
    // base teardown releases anything.
    void TearDown() override {
        dialog_.reset();
        SymbologyTest::TearDown();
    }

    // Assigning a new dialog destroys the one from an earlier Open, so each call starts from a
    // fresh dialog that loads the record again. commands_ lets the dialog's buttons run registered
    // commands.
    frmRepresentacio& Open(LayerRecord& record) {
        dialog_ = std::make_unique<frmRepresentacio>(*doc_, ui_, &commands_);
        dialog_->Representacio(record);
        dialog_->show();
        return *dialog_;
    }
    template <typename T>
    T* Control(const char* name) const {
        // A missing control is reported with its name before the null pointer is returned to the
        // caller.
        T* control = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char* name) const { Control<QPushButton>(name)->click(); }
    // The kind is picked by its item data, not its position, because the list offered depends on
    // the layer. A failed ASSERT here only leaves this helper, and the test goes on.
    void ChooseKind(int kind) const {
        ASSERT_TRUE(SelectByItemData(Control<QComboBox>("cboRender"), kind)) << kind;
    }
    void ChooseField(const char* list, const char* field) const {
        QComboBox* box = Control<QComboBox>(list);
        // Fields are found by their shown text. setCurrentIndex raises currentIndexChanged but not
        // activated.
        const int at = box->findText(QString::fromLatin1(field));
        ASSERT_GE(at, 0) << field;
        box->setCurrentIndex(at);
    }
    // What the list's drop-down does when the user picks an entry.
    void ChooseEntry(const char* list, int entry) const {
        QComboBox* box = Control<QComboBox>(list);
        box->setCurrentIndex(entry);
        // setCurrentIndex never raises activated, so the signal is raised by hand to reach
        // handlers that only answer the user's pick.
        emit box->activated(entry);
    }
    void SetText(const char* box, const QString& text) const {
        Control<QLineEdit>(box)->setText(text);
    }
    QStringList KindTexts() const {
        QStringList texts;
        QComboBox* kinds = Control<QComboBox>("cboRender");
        for (int i = 0; i < kinds->count(); ++i) {
            texts << kinds->itemText(i);
        }
        return texts;
    }
    void DoubleClickLegend(int row, int column) const {
        QTableWidget* grid = Control<QTableWidget>("grdValors");
        // visualItemRect is in viewport coordinates, so the mouse events go to the viewport and
        // not to the table itself. The cell must exist, or item() gives null.
        const QPoint at = grid->visualItemRect(grid->item(row, column)).center();
        // A double click is a click and a second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList GridTexts() const {
        QStringList texts;
        QTableWidget* grid = Control<QTableWidget>("grdValors");
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Column 1 holds the legend text. Column 0 is the symbol cell, which a double click
            // opens in the symbol editor.
            texts << grid->item(row, 1)->text();
        }
        return texts;
    }

    // Declared before dialog_, so it is destroyed after the dialog that holds its address.
    CommandRegistry commands_;
    std::unique_ptr<frmRepresentacio> dialog_;
};

TEST_F(RenderingDialogTest, KindsOfferedByLayerKindAndLabels) {
    LayerRecord* polygons = AddLayer("zones", Squares({{"a", "1"}}));
    LayerRecord* points = AddLayer("wells", Points({{"a", "1"}}));
    ASSERT_NE(polygons, nullptr);
    ASSERT_NE(points, nullptr);
    // Polygon layers are offered four kinds. Entries 1 to 3 carry the kind numbers checked below,
    // so ChooseKind does not depend on their order.
    Open(*polygons);
    EXPECT_EQ(KindTexts(),
              (QStringList{GetText(1510), GetText(1511), GetText(1512), GetText(1513)}));
    QComboBox* kinds = Control<QComboBox>("cboRender");
    EXPECT_EQ(kinds->itemData(1).toInt(), RenderClassBreaks);
    EXPECT_EQ(kinds->itemData(2).toInt(), RenderUniqueValues);
    EXPECT_EQ(kinds->itemData(3).toInt(), RenderDotDensity);
    // Points get one entry fewer than polygons. Each flag change needs a new Open so the dialog
    // reads the record again.
    Open(*points);
    EXPECT_EQ(KindTexts().size(), 3);
    points->labeled = true;
    points->labelDynamic = true;
    Open(*points);
    EXPECT_EQ(KindTexts().size(), 3);
    // A labelled layer whose labels are not dynamic keeps only the first kind.
    points->labelDynamic = false;
    Open(*points);
    EXPECT_EQ(KindTexts(), QStringList{GetText(1510)});
    EXPECT_EQ(dialog_->windowTitle(), GetText(1540, points->displayName));
    // Every caption comes from the texts when the dialog opens.
    EXPECT_EQ(Control<QPushButton>("btnAplicar")->text(), GetText(60));
    EXPECT_EQ(Control<QPushButton>("btnRender_1")->text(), GetText(1515));
    EXPECT_EQ(Control<QGroupBox>("fraLlegenda")->title(), GetText(1507));
    EXPECT_EQ(dialog_->findChild<QLabel*>(QStringLiteral("lblVCamp"))->text(), GetText(1521));
}

TEST_F(RenderingDialogTest, UniqueValuesReachTheLayerAndTheLayerManagerOnApply) {
    // The rows are given as b, c, a so that the sorted grid below shows the dialog orders the
    // values.
    LayerRecord* record = AddLayer("zones", Squares({{"b", "1"}, {"c", "2"}, {"a", "3"}}));
    ASSERT_NE(record, nullptr);
    engine::MapLayer& layer = Vector(*record);
    // Kept to show later that Apply changes the renderer on the same layer object rather than
    // building a new one.
    const engine::Layer* opened = record->layer;
    Open(*record);
    ChooseKind(RenderUniqueValues);
    ChooseField("cboVCamp", "NAME");
    Click("btnRender_0");
    EXPECT_EQ(GridTexts(), (QStringList{"a", "b", "c"}));
    // Nothing reaches the layer before Apply.
    EXPECT_EQ(layer.Renderer, nullptr);
    EXPECT_FALSE(doc_->Modified());

    Click("btnAplicar");
    const auto* values = dynamic_cast<const engine::ValueMapRenderer*>(layer.Renderer.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Field, "NAME");
    ASSERT_EQ(values->ValueCount(), 3);
    EXPECT_EQ(values->Value(0), "a");
    EXPECT_EQ(values->Value(2), "c");
    EXPECT_EQ(record->rendererKind, RenderUniqueValues);
    EXPECT_EQ(ManagerLegend(*record), (QStringList{"a", "b", "c"}));
    // Each row's picture in the layer manager must be the legend picture of the renderer's symbol
    // for that row.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Rgb(ManagerPicture(*record, row)),
                  Rgb(engine::LegendPicture(values->Symbol(row))))
            << row;
    }
    EXPECT_TRUE(doc_->Modified());
    // The same layer, drawn at once in its class colours.
    EXPECT_EQ(record->layer, opened);
    const QImage map = MapPicture();
    for (int row = 0; row < 3; ++row) {
        EXPECT_GT(PixelsOf(map, values->Symbol(row).Color), 20) << row;
    }
}

TEST_F(RenderingDialogTest, ManyValuesAskOnceAndYesKeepsTheLegend) {
    std::vector<std::pair<std::string, std::string>> values;
    // Adding 100 gives names v100 to v159, all of one length. Sixty distinct values are enough to
    // make the dialog ask before generating.
    for (int i = 0; i < 60; ++i) {
        values.emplace_back("v" + std::to_string(100 + i), "1");
    }
    LayerRecord* record = AddLayer("many", Points(values));
    ASSERT_NE(record, nullptr);
    Open(*record);
    ChooseKind(RenderUniqueValues);
    ChooseField("cboVCamp", "NAME");
    // Answers are queued before the click that asks. Yes leaves the single-symbol legend and
    // generated kind in place.
    ui_.PushAnswer(QMessageBox::Yes);
    Click("btnRender_0");
    EXPECT_EQ(GridTexts(), QStringList{GetText(1543)});
    EXPECT_EQ(dialog_->GeneratedKind(), RenderSingleSymbol);
    // No lets the generation go ahead. The question is asked again on each generate, which makes
    // two in all.
    ui_.PushAnswer(QMessageBox::No);
    Click("btnRender_0");
    EXPECT_EQ(ui_.Questions().size(), 2u);
    EXPECT_EQ(GridTexts().size(), 60);
    EXPECT_EQ(dialog_->LegendImages().Count(), 60);
}

TEST_F(RenderingDialogTest, ClassBreaksWithRampsAndLegendTexts) {
    LayerRecord* record = AddLayer("wells", Points({{"a", "3"}, {"b", "12"}, {"c", "7"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    ChooseKind(RenderClassBreaks);
    ChooseField("cboACamp", "VALUE");
    // The values run from 3 to 12, so five equal classes step by (12 − 3) / 5 = 1.8, giving 4.8,
    // 6.6, 8.4 and 10.2. The breaks checked below are these once rounded to 5, 7, 8 and 10.
    SetText("txtNumAgrup", QStringLiteral("5"));
    SetText("txtSizeIni", QStringLiteral("2"));
    SetText("txtSizeFi", QStringLiteral("10"));
    // Colours are taken from the queue in order: the first click, on picColor_1, gets blue, and
    // the second, on picColor_2, gets red. These become the first and last class colours.
    ui_.PushColor(QColor(0, 0, 255));
    ui_.PushColor(QColor(255, 0, 0));
    Click("picColor_1");
    Click("picColor_2");
    Click("btnRender_1");
    // Five classes come from four breaks: one below the first break, one above the last, and three
    // between.
    EXPECT_EQ(GridTexts(), (QStringList{"< 5", "5 - 7", "7 - 8", "8 - 10", "10 >"}));
    Click("btnAplicar");
    const auto* breaks =
        dynamic_cast<const engine::ClassBreaksRenderer*>(Vector(*record).Renderer.get());
    ASSERT_NE(breaks, nullptr);
    ASSERT_EQ(breaks->BreakCount(), 4);
    EXPECT_EQ(breaks->Break(0), 5.0);
    EXPECT_EQ(breaks->Break(1), 7.0);
    EXPECT_EQ(breaks->Break(2), 8.0);
    EXPECT_EQ(breaks->Break(3), 10.0);
    EXPECT_EQ(engine::ToQColor(breaks->Symbol(0).Color), QColor(0, 0, 255));
    EXPECT_EQ(engine::ToQColor(breaks->Symbol(4).Color), QColor(255, 0, 0));
    // Sizes run evenly from 2 to 10 over five symbols, in steps of 2, so the middle symbol is 6.
    EXPECT_EQ(breaks->Symbol(0).Size, 2);
    EXPECT_EQ(breaks->Symbol(2).Size, 6);
    EXPECT_EQ(breaks->Symbol(4).Size, 10);
    EXPECT_EQ(ManagerLegend(*record), (QStringList{"< 5", "5 - 7", "7 - 8", "8 - 10", "10 >"}));
}

TEST_F(RenderingDialogTest, ClassBreakTextsUseTheUsersLocale) {
    // The default locale is restored at the end. Only EXPECT checks follow the ASSERT below, so
    // the restore is always reached once the default has been changed.
    const QLocale previous;
    LayerRecord* record = AddLayer("zones", Squares({{"a", "0.25"}, {"b", "3"}}));
    ASSERT_NE(record, nullptr);
    for (const auto& [locale, text] :
         {std::pair{QLocale(QLocale::Catalan, QLocale::Spain), QStringLiteral("0,25 - 3")},
          std::pair{QLocale(QLocale::English, QLocale::UnitedKingdom),
                    QStringLiteral("0.25 - 3")}}) {
        QLocale::setDefault(locale);
        // The dialog is opened again under each default locale, so the texts are formatted for it.
        // With a single class there are no breaks, and the one row spans the minimum to the
        // maximum.
        Open(*record);
        ChooseKind(RenderClassBreaks);
        ChooseField("cboACamp", "VALUE");
        SetText("txtNumAgrup", QStringLiteral("1"));
        Click("btnRender_1");
        EXPECT_EQ(GridTexts(), QStringList{text});
    }
    QLocale::setDefault(previous);
}

TEST_F(RenderingDialogTest, PolygonClassesKeepTheDefaultSymbolsSize) {
    LayerRecord* record = AddLayer("zones", Squares({{"a", "0"}, {"b", "100"}}));
    ASSERT_NE(record, nullptr);
    // Polygon classes must all take this size rather than a size ramp.
    Vector(*record).Symbol.Size = 3;
    Open(*record);
    ChooseKind(RenderClassBreaks);
    // The size ramp boxes are disabled for polygons.
    EXPECT_FALSE(Control<QLineEdit>("txtSizeIni")->isEnabled());
    ChooseField("cboACamp", "VALUE");
    SetText("txtNumAgrup", QStringLiteral("4"));
    Click("btnRender_1");
    Click("btnAplicar");
    const auto* breaks =
        dynamic_cast<const engine::ClassBreaksRenderer*>(Vector(*record).Renderer.get());
    ASSERT_NE(breaks, nullptr);
    ASSERT_EQ(breaks->BreakCount(), 3);
    // From 0 to 100 in four classes, the breaks fall every 25, at 25, 50 and 75.
    EXPECT_EQ(breaks->Break(0), 25.0);
    EXPECT_EQ(breaks->Break(2), 75.0);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(breaks->Symbol(i).Size, 3);
    }
}

TEST_F(RenderingDialogTest, LegendTextsChangeAloneAndCancellingKeepsThem) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}, {"y", "2"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    ChooseKind(RenderUniqueValues);
    ChooseField("cboVCamp", "NAME");
    Click("btnRender_0");
    // Only one answer is queued. The first prompt takes it, and the second finds the queue empty.
    ui_.PushInput(QStringLiteral("Forest"));
    DoubleClickLegend(1, 1);
    DoubleClickLegend(0, 1);  // nothing queued: the input is cancelled
    EXPECT_EQ(ui_.Prompts(), (QStringList{GetText(1544), GetText(1544)}));
    EXPECT_EQ(GridTexts(), (QStringList{"x", "Forest"}));
    Click("btnAplicar");
    const auto* values =
        dynamic_cast<const engine::ValueMapRenderer*>(Vector(*record).Renderer.get());
    ASSERT_NE(values, nullptr);
    // The edited text changes only the legend. The renderer still matches the original value.
    EXPECT_EQ(values->Value(1), "y");
    EXPECT_EQ(ManagerLegend(*record), (QStringList{"x", "Forest"}));
}

TEST_F(RenderingDialogTest, LegendSymbolsAreEditedOnlyForTheGeneratedKind) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}, {"y", "2"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    ChooseKind(RenderUniqueValues);
    ChooseField("cboVCamp", "NAME");
    Click("btnRender_0");
    // Legend pictures are looked up by the layer's id and the row, here the row for "y".
    const QImage before = Rgb(dialog_->LegendImages().Image(
        dialog_->LegendImages().IndexOf(LegendImageKey(record->id, 1))));

    // Class breaks has been chosen but not generated, so editing a symbol only asks a question and
    // opens no editor.
    ChooseKind(RenderClassBreaks);
    DoubleClickLegend(1, 0);
    ASSERT_EQ(ui_.Questions().size(), 1u);
    EXPECT_EQ(ui_.Questions()[0].text, GetText(1542));
    EXPECT_EQ(ui_.Questions()[0].title, GetText(9000));
    EXPECT_TRUE(ui_.Dialogs().isEmpty());

    // Back on the generated kind, the double click opens the symbol editor. Queued steps are what
    // is done inside that dialog: check its title, which begins with the row's value, pick the
    // queued colour, then apply.
    ChooseKind(RenderUniqueValues);
    ui_.PushColor(QColor(10, 200, 30));
    ui_.steps.push_back([](QDialog& editor) {
        EXPECT_TRUE(editor.windowTitle().startsWith(QStringLiteral("y - ")));
        editor.findChild<QPushButton*>(QStringLiteral("picColor_0"))->click();
        editor.findChild<QPushButton*>(QStringLiteral("btnAplicar"))->click();
    });
    DoubleClickLegend(1, 0);
    EXPECT_EQ(ui_.Dialogs(), QStringList{QStringLiteral("frmSymbol")});
    const QImage after = Rgb(dialog_->LegendImages().Image(
        dialog_->LegendImages().IndexOf(LegendImageKey(record->id, 1))));
    EXPECT_NE(before, after);
    // A symbol edit changes the dialog's legend picture at once, but not the layer before Apply.
    EXPECT_EQ(Vector(*record).Renderer, nullptr);
    Click("btnAplicar");
    const auto* values =
        dynamic_cast<const engine::ValueMapRenderer*>(Vector(*record).Renderer.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(engine::ToQColor(values->Symbol(1).Color), QColor(10, 200, 30));
    EXPECT_EQ(Rgb(ManagerPicture(*record, 1)), after);
    EXPECT_GT(PixelsOf(MapPicture(), values->Symbol(1).Color), 20);
}

TEST_F(RenderingDialogTest, ComingBackToAKindShowsItsRendererAgain) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}, {"y", "2"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    ChooseKind(RenderUniqueValues);
    ChooseField("cboVCamp", "NAME");
    Click("btnRender_0");
    ui_.PushInput(QStringLiteral("Forest"));
    DoubleClickLegend(1, 1);
    // Switching to a single symbol shows its one-row legend. Switching back shows the unique
    // values legend again, with its edited text and without asking anything.
    ChooseKind(RenderSingleSymbol);
    EXPECT_EQ(GridTexts(), QStringList{GetText(1543)});
    ChooseKind(RenderUniqueValues);
    EXPECT_EQ(GridTexts(), (QStringList{"x", "Forest"}));
    EXPECT_EQ(dialog_->GeneratedKind(), RenderUniqueValues);
    Click("btnAplicar");
    EXPECT_NE(dynamic_cast<const engine::ValueMapRenderer*>(Vector(*record).Renderer.get()),
              nullptr);
    EXPECT_EQ(ManagerLegend(*record), (QStringList{"x", "Forest"}));
    EXPECT_TRUE(ui_.Questions().empty());
}

TEST_F(RenderingDialogTest, ApplyingAKindNotGeneratedChangesNothing) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    // The kind is chosen but never generated. Apply asks one question and leaves the layer, its
    // kind and the document's modified flag as they were.
    ChooseKind(RenderUniqueValues);
    Click("btnAplicar");
    EXPECT_EQ(ui_.Questions().size(), 1u);
    EXPECT_EQ(Vector(*record).Renderer, nullptr);
    EXPECT_EQ(record->rendererKind, RenderSingleSymbol);
    EXPECT_FALSE(doc_->Modified());
}

TEST_F(RenderingDialogTest, ScaleLimitsRefusedAndApplied) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    QComboBox* minimum = Control<QComboBox>("cboMinScale");
    QComboBox* maximum = Control<QComboBox>("cboMaxScale");
    // Both lists share entries. Entry 0 of the minimum list is the text shown while no limit is
    // set.
    ASSERT_EQ(minimum->count(), 16);
    EXPECT_EQ(minimum->currentText(), GetText(1541));
    ChooseEntry("cboMaxScale", 5);  // min detail 1:25.000
    ChooseEntry("cboMinScale", 7);  // max detail 1:50.000: refused
    // The refused pick is undone: the minimum goes back to entry 0, and its stored limit stays at
    // -1.
    EXPECT_EQ(minimum->currentIndex(), 0);
    EXPECT_EQ(maximum->currentText(), QStringLiteral("1:25.000"));
    EXPECT_EQ(dialog_->Limits().minimum, -1);
    ChooseEntry("cboMinScale", 4);  // 1:10.000
    // At 1:30.000 the layer lies outside the limits of 10000 to 25000, so Apply hides it. At
    // 1:20.000 it is inside them and shown again.
    doc_->ApplyScale(30000);
    Click("btnAplicar");
    EXPECT_EQ(record->minScale, 10000);
    EXPECT_EQ(record->maxScale, 25000);
    EXPECT_FALSE(record->layer->Visible);
    doc_->ApplyScale(20000);
    EXPECT_TRUE(record->layer->Visible);
    // Opened again, the lists show the stored limits.
    Open(*record);
    EXPECT_EQ(Control<QComboBox>("cboMinScale")->currentText(), QStringLiteral("1:10.000"));
    EXPECT_EQ(Control<QComboBox>("cboMaxScale")->currentText(), QStringLiteral("1:25.000"));
}

TEST_F(RenderingDialogTest, NameAndSingleSymbol) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    // A freshly opened dialog on a layer without a renderer counts the single symbol as already
    // generated.
    EXPECT_EQ(dialog_->GeneratedKind(), RenderSingleSymbol);
    EXPECT_EQ(GridTexts(), QStringList{GetText(1543)});
    SetText("txtNom", QStringLiteral("Zones of 2026"));
    ui_.PushColor(QColor(200, 0, 200));
    // The step runs inside the symbol editor opened by btnSymbol_0. It takes the queued colour,
    // then applies.
    ui_.steps.push_back([](QDialog& editor) {
        editor.findChild<QPushButton*>(QStringLiteral("picColor_0"))->click();
        editor.findChild<QPushButton*>(QStringLiteral("btnAplicar"))->click();
    });
    Click("btnSymbol_0");
    Click("btnAplicar");
    EXPECT_EQ(record->displayName, QStringLiteral("Zones of 2026"));
    EXPECT_EQ(dialog_->windowTitle(), GetText(1540, QStringLiteral("Zones of 2026")));
    // With a single symbol the colour lands on the layer's own symbol, not on a renderer.
    EXPECT_EQ(engine::ToQColor(Vector(*record).Symbol.Color), QColor(200, 0, 200));
    EXPECT_EQ(ManagerLegend(*record), QStringList{GetText(1543)});
    EXPECT_EQ(Rgb(ManagerPicture(*record, 0)), Rgb(engine::LegendPicture(Vector(*record).Symbol)));
    EXPECT_GT(PixelsOf(MapPicture(), Vector(*record).Symbol.Color), 20);
}

TEST_F(RenderingDialogTest, DotDensityOnPolygons) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "500"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    ChooseKind(RenderDotDensity);
    // Without a field, choosing the kind generates nothing.
    ChooseField("cboPCamp", "VALUE");
    // The typed factor becomes DotValue, the typed size becomes DotSize, and the unchecked box
    // clears DrawBackground.
    SetText("txtFactor", QStringLiteral("25"));
    SetText("txtPSize", QStringLiteral("3"));
    Control<QCheckBox>("chkPDrawBackground")->setChecked(false);
    Click("btnRender_2");
    EXPECT_EQ(GridTexts(), QStringList{GetText(1546)});
    Click("btnAplicar");
    const auto* dots =
        dynamic_cast<const engine::DotDensityRenderer*>(Vector(*record).Renderer.get());
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->Field, "VALUE");
    EXPECT_EQ(dots->DotValue, 25.0);
    EXPECT_EQ(dots->DotSize, 3);
    EXPECT_FALSE(dots->DrawBackground);
    EXPECT_EQ(record->rendererKind, RenderDotDensity);
}

TEST_F(RenderingDialogTest, DynamicLabelsKeepPlacingOverTheNewRenderer) {
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}, {"y", "2"}}));
    ASSERT_NE(record, nullptr);
    // A dynamic label placer is put in as the layer's renderer before the dialog opens, as a
    // labelled layer would have it.
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = "NAME";
    Vector(*record).Renderer = placer;
    record->labeled = true;
    record->labelDynamic = true;
    Open(*record);
    ChooseKind(RenderUniqueValues);
    ChooseField("cboVCamp", "NAME");
    Click("btnRender_0");
    Click("btnAplicar");
    // Apply keeps the placer on top and puts the new renderer under it as its background.
    const auto* labels = dynamic_cast<const engine::LabelPlacer*>(Vector(*record).Renderer.get());
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->Field, "NAME");
    EXPECT_NE(dynamic_cast<const engine::ValueMapRenderer*>(labels->BackgroundRenderer.get()),
              nullptr);
    // Back to a single symbol: the labels stay, without a background renderer.
    ChooseKind(RenderSingleSymbol);
    // A single symbol needs no generation, so Apply goes through here. It only drops the
    // background renderer.
    Click("btnAplicar");
    labels = dynamic_cast<const engine::LabelPlacer*>(Vector(*record).Renderer.get());
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->BackgroundRenderer, nullptr);
}

TEST_F(RenderingDialogTest, TheSamePictureDrawsAfterSavingAndOpeningAgain) {
    LayerRecord* record =
        AddLayer("zones", Squares({{"a", "0"}, {"b", "40"}, {"c", "60"}, {"d", "100"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    ChooseKind(RenderClassBreaks);
    ChooseField("cboACamp", "VALUE");
    // From 0 to 100 in two classes, the one break is 50. Each class then takes one of the two ramp
    // colours.
    SetText("txtNumAgrup", QStringLiteral("2"));
    ui_.PushColor(QColor(0, 128, 0));
    ui_.PushColor(QColor(128, 0, 128));
    Click("picColor_1");
    Click("picColor_2");
    Click("btnRender_1");
    ui_.PushInput(QStringLiteral("Low"));
    // The first row's text is changed, so the saved legend must also keep a text the user typed.
    DoubleClickLegend(0, 1);
    Click("btnAplicar");
    const QImage drawn = MapPicture();
    const QStringList legend = ManagerLegend(*record);
    const QImage picture = Rgb(ManagerPicture(*record, 1));
    EXPECT_EQ(legend, (QStringList{"Low", "50 >"}));
    EXPECT_GT(PixelsOf(drawn, engine::FromQColor(QColor(0, 128, 0))), 20);
    EXPECT_GT(PixelsOf(drawn, engine::FromQColor(QColor(128, 0, 128))), 20);
    // The dialog is closed first, since it was opened on the record from before saving.
    dialog_.reset();

    SaveAndReopen();
    LayerRecord* reopened = doc_->At(0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->rendererKind, RenderClassBreaks);
    // Legend texts, the second row's picture and the whole map must match what was drawn before
    // saving.
    EXPECT_EQ(ManagerLegend(*reopened), legend);
    EXPECT_EQ(Rgb(ManagerPicture(*reopened, 1)), picture);
    EXPECT_EQ(Rgb(MapPicture()), Rgb(drawn));
    // The dialog opens on what was saved.
    Open(*reopened);
    // Reopened, the dialog restores the kind, the field and the group count, and shows the saved
    // legend rows.
    EXPECT_EQ(dialog_->ChosenKind(), RenderClassBreaks);
    EXPECT_EQ(Control<QComboBox>("cboACamp")->currentText(), QStringLiteral("VALUE"));
    EXPECT_EQ(Control<QLineEdit>("txtNumAgrup")->text(), QStringLiteral("2"));
    EXPECT_EQ(GridTexts(), legend);
}

TEST_F(RenderingDialogTest, ImageLayersSetTheirTransparentColour) {
    LayerRecord* record = AddImage("photo");
    ASSERT_NE(record, nullptr);
    Open(*record);
    // An image layer is offered one kind only. It shows the image panel in place of the legend.
    EXPECT_EQ(KindTexts(), QStringList{GetText(1547)});
    EXPECT_TRUE(Control<QGroupBox>("fraImatge")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>("fraLlegenda")->isVisible());
    // The colour queued next is taken by the click on picColor_4. Apply stores it on the image
    // layer itself.
    Control<QCheckBox>("chkTransparent")->setChecked(true);
    ui_.PushColor(QColor(80, 80, 80));
    Click("picColor_4");
    Click("btnAplicar");
    const auto* image = dynamic_cast<const engine::ImageLayer*>(record->layer);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Transparent);
    EXPECT_EQ(engine::ToQColor(image->TransparentColor), QColor(80, 80, 80));
    EXPECT_EQ(record->rendererKind, RenderImage);
    dialog_.reset();
    SaveAndReopen();
    ASSERT_EQ(doc_->Count(), 1);
    const auto* reopened = dynamic_cast<const engine::ImageLayer*>(doc_->At(0)->layer);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->Transparent);
    EXPECT_EQ(engine::ToQColor(reopened->TransparentColor), QColor(80, 80, 80));
}

TEST_F(RenderingDialogTest, WindowHeightFollowsThePanel) {
    LayerRecord* polygons = AddLayer("zones", Squares({{"x", "1"}}));
    LayerRecord* image = AddImage("photo");
    ASSERT_NE(polygons, nullptr);
    ASSERT_NE(image, nullptr);
    Open(*polygons);
    // Each height is read right after opening or choosing a kind. The image panel is the shortest,
    // and a panel with a legend is taller than the single symbol's.
    const int single = dialog_->height();
    ChooseKind(RenderClassBreaks);
    const int legend = dialog_->height();
    EXPECT_TRUE(Control<QGroupBox>("fraLlegenda")->isVisible());
    Open(*image);
    const int transparency = dialog_->height();
    EXPECT_LT(transparency, single);
    EXPECT_LT(single, legend);
}

// The heights by panel are in twips of the old forms; with this platform's
// fonts a panel may need more, and its controls must not be squeezed.
TEST_F(RenderingDialogTest, EveryPanelHasRoomForItsControls) {
    LayerRecord* polygons = AddLayer("zones", Squares({{"x", "1"}}));
    LayerRecord* image = AddImage("photo");
    ASSERT_NE(polygons, nullptr);
    ASSERT_NE(image, nullptr);
    Open(*image);
    // minimumSizeHint is the least the layout needs. A smaller height would squeeze the panel's
    // controls.
    EXPECT_GE(dialog_->height(), dialog_->minimumSizeHint().height()) << "image";
    Open(*polygons);
    // The single symbol comes last, so going back to a smaller panel is checked as well.
    for (const int kind :
         {RenderClassBreaks, RenderUniqueValues, RenderDotDensity, RenderSingleSymbol}) {
        ChooseKind(kind);
        EXPECT_GE(dialog_->height(), dialog_->minimumSizeHint().height()) << kind;
    }
}

TEST_F(RenderingDialogTest, TextsFollowTheLanguage) {
    // The language is read first and set back at the end. Only EXPECT checks follow the ASSERT
    // below, so the reset is always reached.
    const int language = Resources().Language();
    LayerRecord* record = AddLayer("zones", Squares({{"x", "1"}}));
    ASSERT_NE(record, nullptr);
    Open(*record);
    for (int shown : {3, 0}) {
        Resources().Language(shown);
        // Retranslate must bring every caption, the kinds, the first scale entry, the window title
        // and the generated legend text into the language now set.
        dialog_->Retranslate();
        EXPECT_EQ(KindTexts(),
                  (QStringList{GetText(1510), GetText(1511), GetText(1512), GetText(1513)}));
        EXPECT_EQ(Control<QComboBox>("cboMinScale")->itemText(0), GetText(1541));
        EXPECT_EQ(Control<QPushButton>("btnRender_0")->text(), GetText(1515));
        EXPECT_EQ(Control<QGroupBox>("fraEscala")->title(), GetText(1500));
        EXPECT_EQ(dialog_->windowTitle(), GetText(1540, record->displayName));
        EXPECT_EQ(GridTexts(), QStringList{GetText(1543)});
    }
    // A text the user typed stays as typed.
    ui_.PushInput(QStringLiteral("Roads"));
    // The typed text replaces the generated one in the only row and must survive the next
    // Retranslate.
    DoubleClickLegend(0, 1);
    Resources().Language(3);
    dialog_->Retranslate();
    EXPECT_EQ(GridTexts(), QStringList{QStringLiteral("Roads")});
    // The two languages do differ, so the checks above saw a change.
    Resources().Language(0);
    const QString catalan = GetText(1515);
    Resources().Language(3);
    EXPECT_NE(GetText(1515), catalan);
    Resources().Language(language);
}

TEST_F(RenderingDialogTest, TheLayersCommandOpensTheActiveLayer) {
    LayerRecord* first = AddLayer("zones", Squares({{"x", "1"}}));
    LayerRecord* second = AddLayer("wells", Points({{"x", "1"}}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    RenderingCommands rendering(*doc_, ui_, commands_, nullptr);
    RegisterRenderingCommands(commands_, rendering);
    // With no active layer, the command still reports that it ran but opens no dialog.
    doc_->SetActiveLayer(nullptr);
    EXPECT_TRUE(commands_.Run(QStringLiteral("layers")));
    EXPECT_EQ(rendering.Dialog(), nullptr);
    doc_->SetActiveLayer(first);
    commands_.Run(QStringLiteral("layers"));
    frmRepresentacio* shown = rendering.Dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Record(), first);
    EXPECT_TRUE(shown->isVisible());
    // Running the command with another layer active moves the dialog to that layer.
    doc_->SetActiveLayer(second);
    commands_.Run(QStringLiteral("layers"));
    EXPECT_EQ(rendering.Dialog()->Record(), second);
    // The labels button runs the labels command on the dialog's layer.
    int labels = 0;
    // The counter shows how many times the labels command runs. Afterwards the active layer is the
    // dialog's layer, even though another layer was active before the click.
    commands_.Register(QStringLiteral("labels"), [&] { ++labels; });
    doc_->SetActiveLayer(first);
    rendering.Dialog()->findChild<QPushButton*>(QStringLiteral("btnEtiquetes"))->click();
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(doc_->ActiveLayer(), second);
    // Removing its layer closes the dialog.
    QPointer<frmRepresentacio> open = rendering.Dialog();
    doc_->RemoveLayer(*second, true);
    // Deferred deletes are only handled by an event loop, so they are sent by hand. QPointer turns
    // null once the dialog is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
}

}  // namespace
}  // namespace symbologytest
