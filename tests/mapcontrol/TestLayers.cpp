/*
 * Writes WKT features into a shapefile through the OGR C API, opens it as an engine layer, draws
 * layers onto white images and reads their pixels back. WriteShapefile takes the layer's geometry
 * type from the first feature, then creates the NAME and VALUE fields before any feature. Field
 * index 0 is NAME and 1 is VALUE. Render draws one layer through a transform that fits the extent
 * to the image. The pixel helpers compare colours as engine numbers.
 */
#include "TestLayers.h"

#include <QPainter>

#include <cstdlib>

#include <ogr_api.h>
#include <ogr_srs_api.h>

#include "engine/MapColor.h"

namespace testlayers {

std::string WriteShapefile(const std::string& folder, const std::string& name,
                           const std::vector<Feature>& features) {
    // Drivers must be registered before one can be looked up by name.
    OGRRegisterAll();
    OGRSFDriverH driver = OGRGetDriverByName("ESRI Shapefile");
    const std::string path = folder + "/" + name + ".shp";
    OGRDataSourceH source = OGR_Dr_CreateDataSource(driver, path.c_str(), nullptr);
    // An empty path tells the caller the write failed, or that there was nothing to write.
    if (source == nullptr || features.empty()) {
        return {};
    }
    OGRGeometryH first = nullptr;
    // OGR_G_CreateFromWkt takes a char** and moves the pointer it is given, so a separate pointer
    // is passed.
    char* wkt = const_cast<char*>(features.front().Wkt.c_str());
    OGR_G_CreateFromWkt(&wkt, nullptr, &first);
    // wkbFlatten drops the 2.5D flag, so the layer gets the plain 2D type.
    const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(first));
    OGR_G_DestroyGeometry(first);
    OGRLayerH layer = OGR_DS_CreateLayer(source, name.c_str(), nullptr, type, nullptr);
    OGRFieldDefnH nameField = OGR_Fld_Create("NAME", OFTString);
    OGR_Fld_SetWidth(nameField, 40);
    OGR_L_CreateField(layer, nameField, TRUE);
    OGR_Fld_Destroy(nameField);
    OGRFieldDefnH valueField = OGR_Fld_Create("VALUE", OFTReal);
    OGR_Fld_SetWidth(valueField, 18);
    OGR_Fld_SetPrecision(valueField, 6);
    OGR_L_CreateField(layer, valueField, TRUE);
    OGR_Fld_Destroy(valueField);
    for (const Feature& f : features) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGRGeometryH geometry = nullptr;
        char* text = const_cast<char*>(f.Wkt.c_str());
        OGR_G_CreateFromWkt(&text, nullptr, &geometry);
        // SetGeometryDirectly gives the geometry to the feature, so destroying the feature frees
        // it.
        OGR_F_SetGeometryDirectly(feature, geometry);
        // Indexes 0 and 1 follow the order in which NAME and VALUE were created.
        OGR_F_SetFieldString(feature, 0, f.Name.c_str());
        OGR_F_SetFieldDouble(feature, 1, f.Value);
        const OGRErr written = OGR_L_CreateFeature(layer, feature);
        OGR_F_Destroy(feature);
        if (written != OGRERR_NONE) {
            OGR_DS_Destroy(source);
            return {};
        }
    }
    // Destroying the data source closes it and writes its files out before the path is returned.
    OGR_DS_Destroy(source);
    return path;
}

std::unique_ptr<engine::MapLayer> MakeLayer(const std::string& folder, const std::string& name,
                                            const std::vector<Feature>& features) {
    const std::string path = WriteShapefile(folder, name, features);
    // The path is passed on even when empty, so a failed write shows up when the layer is opened.
    auto layer = std::make_unique<engine::MapLayer>(path);
    layer->Name = name;
    return layer;
}

QImage Render(const engine::Layer& layer, const engine::Rectangle& extent, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    engine::DrawContext context;
    context.Painter = &painter;
    // Maps the extent onto the whole image, so the layer fills the picture.
    context.Transform = engine::MapTransform(extent, QSizeF(width, height));
    engine::DrawLayer(layer, context);
    return image;
}

std::uint32_t At(const QImage& image, int x, int y) {
    return engine::FromQColor(image.pixelColor(x, y));
}

Ink InkOf(const QImage& image, std::uint32_t color) {
    const QColor wanted = engine::ToQColor(color);
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - wanted.red()) < 110 &&
                std::abs(pixel.green() - wanted.green()) < 110 &&
                std::abs(pixel.blue() - wanted.blue()) < 110) {
                ink.Box |= QRect(x, y, 1, 1);
                ++ink.Count;
            }
        }
    }
    return ink;
}

int RowCrossings(const QImage& shown, const QImage& picture, int y) {
    int crossings = 0;
    bool inBand = false;
    for (int x = 0; x < picture.width(); ++x) {
        const bool differs = At(shown, x, y) != At(picture, x, y);
        // Counts only where a band of differing pixels starts: the row pattern ".XX..X." gives 2.
        crossings += differs && !inBand;
        inBand = differs;
    }
    return crossings;
}

}  // namespace testlayers
