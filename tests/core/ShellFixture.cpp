/*
 * Implements the ShellTest fixture. SetUp resets the process-wide session, settings and recent
 * list, sets language 3, and shows a main window whose questions to the user go to a
 * FixtureInteraction bound to the fixture. TearDown clears the modified flag and then destroys the
 * window. WriteSquares writes a shapefile of square polygons through GDAL/OGR, and AddLayer loads
 * a file into the window's document and redraws, so a test can call AddSquareLayer and then
 * inspect the window.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QDialog>

#include <gdal.h>
#include <ogr_api.h>

#include "core/clsMRU.h"
#include "engine/Map.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "lexvel/clsRecursos.h"
#include "project/AddLayers.h"
#include "project/ProjectDocument.h"

namespace korvalen {

void ShellTest::SetUp() {
    Session() = SessionState();
    AppSettings() = Settings();
    RecentProjects().Clear();
    RecentProjects().SetMaxMRUs(4);
    Resources().Language(3);
    // The window is created after the globals are reset, so it starts from default settings and an
    // empty recent list.
    window = std::make_unique<frmPpal>();
    window->SetInteraction(std::make_unique<FixtureInteraction>(*this));
    window->resize(1000, 700);
    window->show();
    window->Mapa()->SetBackgroundDrawing(false);
    QApplication::processEvents();
}

void ShellTest::TearDown() {
    window->Document().SetModified(false);
    window.reset();
}

// Each square is (x, y, size) and becomes a closed five-point ring from (x, y) to (x + size, y +
// size) with NAME set to "a"; an empty string comes back when the file can't be created.
QString ShellTest::WriteSquares(const QString& name,
                                const std::vector<std::array<double, 3>>& squares) {
    GDALAllRegister();
    const QString path = dir.filePath(name + QStringLiteral(".shp"));
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), path.toUtf8().constData(),
                                 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) {
        return QString();
    }
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "layer", nullptr, wkbPolygon, nullptr);
    OGRFieldDefnH field = OGR_Fld_Create("NAME", OFTString);
    OGR_L_CreateField(layer, field, 1);
    OGR_Fld_Destroy(field);
    for (const auto& [x, y, size] : squares) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldString(feature, 0, "a");
        const std::string wkt = "POLYGON((" + std::to_string(x) + " " + std::to_string(y) + "," +
                                std::to_string(x + size) + " " + std::to_string(y) + "," +
                                std::to_string(x + size) + " " + std::to_string(y + size) + "," +
                                std::to_string(x) + " " + std::to_string(y + size) + "," +
                                std::to_string(x) + " " + std::to_string(y) + "))";
        OGRGeometryH g = nullptr;
        char* text = const_cast<char*>(wkt.c_str());
        OGR_G_CreateFromWkt(&text, nullptr, &g);
        // SetGeometryDirectly hands g over to the feature, so OGR_F_Destroy frees it as well.
        OGR_F_SetGeometryDirectly(feature, g);
        if (OGR_L_CreateFeature(layer, feature) != OGRERR_NONE) {
            ADD_FAILURE() << "feature not written";
        }
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return path;
}

QString ShellTest::AddLayer(const QString& path) {
    const LayerRecord* record = AddLayerFromFile(window->Document(), window->Interaction(), path);
    // An empty id marks a file that couldn't be added.
    const QString id = record != nullptr ? record->id : QString();
    Redraw();
    return id;
}

QString ShellTest::AddSquareLayer(const QString& name) {
    // One square of 1000 units with its corner at the origin.
    return AddLayer(WriteSquares(name, {{0.0, 0.0, 1000.0}}));
}

// Events are processed both before and after Picture(), so pending layout and repaints are handled
// on each side of the drawing.
void ShellTest::Redraw() {
    QApplication::processEvents();
    window->Mapa()->Picture();
    QApplication::processEvents();
}

}  // namespace korvalen
