// The project document: its signals, the scale rule as loading and batch
// rendering apply it, and the layer manager's rows over it.

#include <QImage>
#include <QSignalSpy>

#include "Fixtures.h"
#include "ProjectFileFixture.h"
#include "engine/Map.h"
#include "foundation/Texts.h"
#include "project/LayerManagerModel.h"
#include "project/LayerVisibility.h"
#include "project/RenderProject.h"

namespace projecttest {
namespace {

using namespace korvalen;

class DocumentTest : public ProjectFileTest {
protected:
    // A project whose zones are switched on, with the extent 1 … 4001 wide (a
    // left edge of 0 would stand for the full extent): at the test map's 400
    // pixels, about 1:38,000.
    QString WideProject(const char* scaleKey) {
        QStringList lines = {
            "[Projecte]", "Tipus=PJK11", "NumCapes=1",           "XMin=1",   "XMax=4001", "YMin=0",
            "YMax=3000",  "[Capa0]",     "Arxiu=data/zones.shp", "Visible=1"};
        if (scaleKey != nullptr) {
            lines << QString::fromLatin1(scaleKey);
        }
        return WriteProject(QStringLiteral("wide.pjk"), lines);
    }
};

TEST_F(DocumentTest, LayersComeAndGoWithTheirNews) {
    QSignalSpy changed(doc_.get(), &ProjectDocument::layersChanged);
    QSignalSpy added(doc_.get(), &ProjectDocument::layerAdded);
    QSignalSpy removed(doc_.get(), &ProjectDocument::layerRemoved);
    QSignalSpy active(doc_.get(), &ProjectDocument::activeLayerChanged);
    QSignalSpy modified(doc_.get(), &ProjectDocument::modifiedChanged);
    const QString roads = AddLayerFromFile(data_ + QStringLiteral("/roads.shp"));
    const QString towns = AddLayerFromFile(data_ + QStringLiteral("/towns.shp"));
    EXPECT_EQ(added.count(), 2);
    EXPECT_GE(changed.count(), 2);
    // The first layer became active; the modified mark changed once.
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.at(0).at(0).value<LayerRecord*>(), Layer(roads));
    EXPECT_EQ(modified.count(), 1);
    // The map's order is the document's: towns on top.
    ASSERT_EQ(doc_->Count(), 2);
    EXPECT_EQ(doc_->At(0)->layer, map_->Layers().Item(0));
    EXPECT_EQ(doc_->At(0)->id, towns);
    ASSERT_TRUE(doc_->MoveLayer(1, 0));
    EXPECT_EQ(doc_->At(0)->id, roads);
    EXPECT_EQ(map_->Layers().Item(0), Layer(roads)->layer);
    EXPECT_FALSE(doc_->MoveLayer(0, 0));
    EXPECT_FALSE(doc_->MoveLayer(0, 5));
    // Removing the active layer: it goes, the news names it, nobody is active.
    changed.clear();
    ASSERT_TRUE(doc_->RemoveLayer(*Layer(roads), false));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), roads);
    EXPECT_EQ(removing_, QStringList{roads});
    EXPECT_EQ(doc_->ActiveLayer(), nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(doc_->RecordOf(map_->Layers().Item(0)), Layer(towns));
}

TEST_F(DocumentTest, IdentityNewsComesOncePerOpenSaveAndClose) {
    QSignalSpy identity(doc_.get(), &ProjectDocument::identityChanged);
    QSignalSpy loaded(doc_.get(), &ProjectDocument::projectLoaded);
    QSignalSpy closed(doc_.get(), &ProjectDocument::projectClosed);
    const QString path = WriteProject(QStringLiteral("named.pjk"),
                                      {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "Nom=Valmora",
                                       "Tag=t1", "[Capa0]", "Arxiu=data/roads.shp"});
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(identity.count(), 1);
    EXPECT_EQ(doc_->Path(), path);
    EXPECT_EQ(doc_->Name(), QStringLiteral("Valmora"));
    EXPECT_EQ(doc_->Tag(), QStringLiteral("t1"));
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.at(0).at(1).toBool());
    ASSERT_TRUE(SaveProject(project_));
    EXPECT_EQ(identity.count(), 2);
    EXPECT_EQ(doc_->Path(), project_);
    EXPECT_EQ(doc_->Name(), QStringLiteral("Valmora"));
    // A merge keeps the identity and says so by its flag alone.
    answers_ = {QMessageBox::Yes};
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(identity.count(), 2);
    ASSERT_EQ(loaded.count(), 2);
    EXPECT_TRUE(loaded.at(1).at(1).toBool());
    CloseProject();
    EXPECT_EQ(identity.count(), 3);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(doc_->Path().isEmpty() && doc_->Name().isEmpty() && doc_->Tag().isEmpty());
}

TEST_F(DocumentTest, OpeningAppliesTheScaleRuleBeforeTheViewIsDrawn) {
    ASSERT_TRUE(OpenProject(WideProject("MaxScale=1000")));
    const double scale = ViewScale(*map_);
    EXPECT_GT(scale, 30000);
    EXPECT_LT(scale, 45000);
    EXPECT_EQ(doc_->Scale(), scale);
    LayerRecord* zones = doc_->At(0);
    ASSERT_NE(zones, nullptr);
    EXPECT_TRUE(zones->visible);
    EXPECT_FALSE(zones->layer->Visible);
    // The view as drawn shows no zone where the zones lie (x 0 … 100 of 4000).
    const QImage picture = map_->Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(2, picture.height() - 2), picture.pixel(200, 150));
    // The same project without a limit draws them.
    CloseProject();
    ASSERT_TRUE(OpenProject(WideProject(nullptr)));
    EXPECT_TRUE(doc_->At(0)->layer->Visible);
    const QImage shown = map_->Picture();
    EXPECT_NE(shown.pixel(2, shown.height() - 2), shown.pixel(200, 150));
}

TEST_F(DocumentTest, BatchRenderingKeepsLayersOutsideTheirScaleRangeOut) {
    struct Case {
        const char* scaleKey;
        bool drawn;
    };
    for (const Case& c : {Case{"MaxScale=1000", false}, Case{"MinScale=100000", false},
                          Case{"MaxScale=100000", true}, Case{nullptr, true}}) {
        const QString out = File(QStringLiteral("wide.png"));
        RenderOptions options;
        options.size = QSize(400, 300);
        QString error;
        ASSERT_TRUE(RenderProjectToFile(WideProject(c.scaleKey), out, options, &error))
            << error.toStdString();
        const QImage picture(out);
        ASSERT_EQ(picture.size(), QSize(400, 300));
        const bool differs = picture.pixel(2, 297) != picture.pixel(200, 150);
        EXPECT_EQ(differs, c.drawn) << (c.scaleKey != nullptr ? c.scaleKey : "no limit");
    }
    // The view of this test was not touched by the renders.
    EXPECT_EQ(doc_->Count(), 0);
}

TEST_F(DocumentTest, ScaleRuleFollowsTheScaleAndTheSwitch) {
    const QString id = AddLayerFromFile(data_ + QStringLiteral("/zones.shp"));
    LayerRecord* zones = Layer(id);
    zones->minScale = 1000;
    zones->maxScale = 50000;
    doc_->SwitchVisibility(*zones);
    struct Case {
        double scale;
        bool drawn;
    };
    for (const Case& c : {Case{999, false}, Case{1000, true}, Case{50000, true}, Case{50001, false},
                          Case{0, false}}) {
        doc_->ApplyScale(c.scale);
        EXPECT_EQ(zones->layer->Visible, c.drawn) << c.scale;
    }
    doc_->ApplyScale(20000);
    doc_->SwitchVisibility(*zones);
    EXPECT_FALSE(zones->layer->Visible);
}

TEST_F(DocumentTest, ManagerRowsFollowTheDocument) {
    const QString zones = AddLayerFromFile(data_ + QStringLiteral("/zones.shp"));
    const QString roads = AddLayerFromFile(data_ + QStringLiteral("/roads.shp"));
    LayerManagerModel& model = grid_->Model();
    // roads, its legend row, zones, its legend row.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.LayerAt(0), Layer(roads));
    EXPECT_TRUE(model.IsLayerRow(0));
    EXPECT_FALSE(model.IsLayerRow(1));
    EXPECT_EQ(model.LayerAt(1), Layer(roads));
    EXPECT_EQ(model.index(1, LayerManagerModel::NameColumn).data().toString(),
              GetText(92) + QStringLiteral(" "));
    EXPECT_EQ(model.index(1, LayerManagerModel::NameColumn)
                  .data(LayerManagerModel::LegendIndexRole)
                  .toInt(),
              0);
    // A renamed layer repaints its row.
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    Layer(roads)->displayName = QStringLiteral("Carreteres");
    doc_->NotifyLayerChanged(*Layer(roads));
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(model.index(0, LayerManagerModel::NameColumn).data().toString(),
              QStringLiteral("Carreteres"));
    // A layer with one more legend entry gets its row.
    Layer(zones)->legend.Add(QStringLiteral("more"));
    doc_->NotifyLayerChanged(*Layer(zones));
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.index(4, LayerManagerModel::NameColumn).data().toString(),
              QStringLiteral("more "));
    // Reordered in the document: the rows follow.
    ASSERT_TRUE(doc_->MoveLayer(0, 1));
    EXPECT_EQ(model.LayerAt(0), Layer(zones));
    EXPECT_EQ(model.RowOf(Layer(roads)), 3);
    // Closed: no rows.
    CloseProject();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace projecttest
