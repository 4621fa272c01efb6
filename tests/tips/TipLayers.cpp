/*
 * Writes small ESRI shapefiles for the tests. The first feature's WKT sets the layer's geometry
 * type, and the fields NAME, POP and NOTE are added in that order. Each feature is written with
 * only the values it carries. The path comes back only when the dataset opened and every feature
 * was written.
 */
#include "TipLayers.h"

#include <gdal.h>
#include <ogr_api.h>

namespace korvalen::tiptest {

namespace {

// The 1 lets OGR approximate the field; the layer keeps its own copy of the definition, so this
// one is freed.
void AddField(OGRLayerH layer, const char* name, OGRFieldType type) {
    OGRFieldDefnH field = OGR_Fld_Create(name, type);
    OGR_L_CreateField(layer, field, 1);
    OGR_Fld_Destroy(field);
}

}  // namespace

QString WriteTipLayer(const QString& folder, const QString& name,
                      const std::vector<TipFeature>& features) {
    GDALAllRegister();
    // An empty list returns "" before any file is made, since there is no first feature to take a
    // geometry type from.
    if (features.empty()) {
        return QString();
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".shp");
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), path.toUtf8().constData(),
                                 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) {
        return QString();
    }
    // Only the first feature's geometry sets the layer type, reduced by wkbFlatten to its 2D kind,
    // so all features should share one kind.
    OGRGeometryH first = nullptr;
    char* firstText = const_cast<char*>(features.front().wkt.c_str());
    OGR_G_CreateFromWkt(&firstText, nullptr, &first);
    const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(first));
    OGR_G_DestroyGeometry(first);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "layer", nullptr, type, nullptr);
    AddField(layer, "NAME", OFTString);
    AddField(layer, "POP", OFTInteger);
    AddField(layer, "NOTE", OFTString);
    bool written = true;
    for (const TipFeature& f : features) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGRGeometryH g = nullptr;
        char* text = const_cast<char*>(f.wkt.c_str());
        OGR_G_CreateFromWkt(&text, nullptr, &g);
        OGR_F_SetGeometryDirectly(feature, g);
        if (f.name) {
            // Indices 0, 1 and 2 follow the order in which AddField created NAME, POP and NOTE; a
            // missing value leaves its field unset.
            OGR_F_SetFieldString(feature, 0, f.name->c_str());
        }
        if (f.pop) {
            OGR_F_SetFieldInteger(feature, 1, *f.pop);
        }
        if (f.note) {
            OGR_F_SetFieldString(feature, 2, f.note->c_str());
        }
        // After one failure the rest are still written, but the result stays false.
        written = written && OGR_L_CreateFeature(layer, feature) == OGRERR_NONE;
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return written ? path : QString();
}

}  // namespace korvalen::tiptest
