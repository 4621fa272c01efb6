/*
 * Loads vector data through GDAL/OGR into LayerData. LoadOgr resolves the path and opens the
 * dataset with a driver chosen by the source's kind: coverage, CAD drawing or plain file. It then
 * either hands coverage node and route tables to the topology builders or picks the layers to pass
 * to ReadLayers. ReadLayers makes two passes. The first merges the field definitions of all chosen
 * layers by upper-case name. The second reads every feature into a pending list. It then decides a
 * single geometry kind for the layer and writes the geometry store, attribute table and feature
 * ids, and builds the spatial index last.
 */
#include "OgrSource.h"

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <unordered_set>

#include "CoverageTopology.h"
#include "GdalMessages.h"
#include "PathLookup.h"
#include "engine/FiniteCoordinates.h"

namespace engine::detail {

namespace {

using CadKind = DataSourceText::CadKind;

struct DatasetCloser {
    void operator()(void* ds) const { GDALClose(ds); }
};
using DatasetPtr = std::unique_ptr<void, DatasetCloser>;

struct FeatureDestroyer {
    void operator()(OGRFeatureH f) const { OGR_F_Destroy(f); }
};
using FeaturePtr = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureDestroyer>;

// Upper-case copies make field and layer name comparisons case-insensitive.
std::string Upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

enum class Family { None, Point, Line, Polygon };

Family FamilyOf(OGRwkbGeometryType type) {
    // wkbFlatten drops Z and M flags, so 3D and measured types fall into the same families. Curves
    // count as lines or polygons, and collections and unknown types count as None.
    switch (wkbFlatten(type)) {
        case wkbPoint:
        case wkbMultiPoint:
            return Family::Point;
        case wkbLineString:
        case wkbMultiLineString:
        case wkbCircularString:
        case wkbCompoundCurve:
        case wkbMultiCurve:
            return Family::Line;
        case wkbPolygon:
        case wkbMultiPolygon:
        case wkbCurvePolygon:
        case wkbMultiSurface:
        case wkbTriangle:
        case wkbTIN:
        case wkbPolyhedralSurface:
            return Family::Polygon;
        default:
            return Family::None;
    }
}

/// Collects the point lists of a geometry: points, lines and rings, in order.
void CollectParts(OGRGeometryH g, std::vector<std::vector<double>>& parts,
                  std::vector<bool>& isRing) {
    // Parts are appended to `parts` while `isRing` grows alongside, so both vectors always have
    // the same length.
    if (g == nullptr) {
        return;
    }
    const auto type = wkbFlatten(OGR_G_GetGeometryType(g));
    if (type == wkbPoint) {
        // An empty point adds nothing. Any other point becomes a part of exactly two doubles.
        if (!OGR_G_IsEmpty(g)) {
            parts.push_back({OGR_G_GetX(g, 0), OGR_G_GetY(g, 0)});
            isRing.push_back(false);
        }
        return;
    }
    if (type == wkbLineString || type == wkbLinearRing) {
        const int n = OGR_G_GetPointCount(g);
        std::vector<double> xy;
        xy.reserve(2 * static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            xy.push_back(OGR_G_GetX(g, i));
            xy.push_back(OGR_G_GetY(g, i));
        }
        if (!xy.empty()) {
            parts.push_back(std::move(xy));
            isRing.push_back(type == wkbLinearRing);
        }
        return;
    }
    const int count = OGR_G_GetGeometryCount(g);
    // The children of a polygon or triangle are its rings, so every part they produce is flagged
    // as a ring, whatever geometry type OGR reports for them.
    const bool polygon = type == wkbPolygon || type == wkbTriangle;
    for (int i = 0; i < count; ++i) {
        const std::size_t before = parts.size();
        CollectParts(OGR_G_GetGeometryRef(g, i), parts, isRing);
        if (polygon) {
            for (std::size_t k = before; k < parts.size(); ++k) {
                isRing[k] = true;
            }
        }
    }
}

bool IsClosed(const std::vector<double>& xy) {
    const std::size_t n = xy.size();
    // At least 8 doubles means at least four vertices; for example, a closed triangle is
    // (0,0),(1,0),(0,1),(0,0). The last vertex must equal the first exactly.
    return n >= 8 && xy[0] == xy[n - 2] && xy[1] == xy[n - 1];
}

bool IsText(OGRFeatureH f) {
    const char* style = OGR_F_GetStyleString(f);
    // A feature counts as text when its style string starts with "LABEL", or when it has a
    // non-empty "Text" field.
    if (style != nullptr && std::string_view(style).rfind("LABEL", 0) == 0) {
        return true;
    }
    const int text = OGR_F_GetFieldIndex(f, "Text");
    return text >= 0 && OGR_F_IsFieldSetAndNotNull(f, text) &&
           std::string_view(OGR_F_GetFieldAsString(f, text)).size() > 0;
}

FieldInfo InfoOf(OGRFieldDefnH def) {
    FieldInfo info;
    info.Name = OGR_Fld_GetNameRef(def);
    info.Size = OGR_Fld_GetWidth(def);
    info.Decimals = OGR_Fld_GetPrecision(def);
    switch (OGR_Fld_GetType(def)) {
        case OFTInteger:
            // Plain OGR integers become Long unless their subtype marks them as Boolean or Int16.
            // Types not listed below, such as lists and binary, become String.
            info.Type = OGR_Fld_GetSubType(def) == OFSTBoolean ? FieldType::Boolean
                        : OGR_Fld_GetSubType(def) == OFSTInt16 ? FieldType::Integer
                                                               : FieldType::Long;
            break;
        case OFTInteger64:
            info.Type = FieldType::Long;
            break;
        case OFTReal:
            info.Type = FieldType::Double;
            break;
        case OFTDate:
        case OFTDateTime:
            info.Type = FieldType::Date;
            break;
        default:
            info.Type = FieldType::String;
            break;
    }
    return info;
}

FieldValue ValueOf(OGRFeatureH f, int index, FieldType type) {
    // Unset and null fields, and dates OGR cannot split, become an empty value. Only the date part
    // of a date-time is kept.
    if (!OGR_F_IsFieldSetAndNotNull(f, index)) {
        return std::monostate{};
    }
    switch (type) {
        case FieldType::Boolean:
            return OGR_F_GetFieldAsInteger(f, index) != 0;
        case FieldType::Integer:
        case FieldType::Long:
            return static_cast<std::int64_t>(OGR_F_GetFieldAsInteger64(f, index));
        case FieldType::Double:
            return OGR_F_GetFieldAsDouble(f, index);
        case FieldType::Date: {
            int y = 0, m = 0, d = 0, h = 0, mi = 0, tz = 0;
            float s = 0;
            if (OGR_F_GetFieldAsDateTimeEx(f, index, &y, &m, &d, &h, &mi, &s, &tz)) {
                return Date{y, m, d};
            }
            return std::monostate{};
        }
        case FieldType::String:
            break;
    }
    return std::string(OGR_F_GetFieldAsString(f, index));
}

bool Unique(const std::vector<std::int64_t>& ids) {
    std::unordered_set<std::int64_t> seen;
    seen.reserve(ids.size());
    // insert reports false on a repeated id, so all_of stops at the first duplicate.
    return std::all_of(ids.begin(), ids.end(),
                       [&](std::int64_t id) { return seen.insert(id).second; });
}

/// Whether a feature belongs to the CAD kind asked for, and as what family it is stored.
Family Accept(CadKind kind, OGRFeatureH f, Family family, bool closedLine) {
    switch (kind) {
        case CadKind::All:
            return family;
        case CadKind::Point:
            return family == Family::Point && !IsText(f) ? Family::Point : Family::None;
        case CadKind::Line:
            return family == Family::Line ? Family::Line : Family::None;
        case CadKind::Area:
            // An area drawing also accepts a line only when it is a single closed part, and that
            // line is stored as a polygon.
            return family == Family::Polygon || (family == Family::Line && closedLine)
                       ? Family::Polygon
                       : Family::None;
        case CadKind::Text:
            return family == Family::Point && IsText(f) ? Family::Point : Family::None;
    }
    return Family::None;
}

struct PendingFeature {
    std::int64_t fid;
    Family family;
    std::vector<std::vector<double>> parts;
    std::vector<bool> isRing;
    std::vector<FieldValue> values;
};

/// A feature with a refused vertex (see FiniteCoordinates.h) keeps its record but no geometry.
void DropRefusedGeometry(PendingFeature& pf) {
    // One unusable part discards every part of the feature, not just that part.
    for (const auto& part : pf.parts) {
        if (!AreUsableCoordinates(part.data(), part.size())) {
            pf.parts.clear();
            pf.isRing.clear();
            return;
        }
    }
}

/// Reads the chosen OGR layers into packed storage and a memory table.
bool ReadLayers(const std::vector<OGRLayerH>& layers, CadKind kind, bool cad, LayerData& data,
                std::string& error) {
    std::vector<FieldInfo> fields;
    std::map<std::string, std::size_t> fieldByName;
    // First pass: a name met again in a later layer, in any letter case, reuses the first column.
    // For example, "Name" in layer 1 and "NAME" in layer 2 share one column typed by layer 1.
    for (OGRLayerH layer : layers) {
        OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
        for (int i = 0; i < OGR_FD_GetFieldCount(defn); ++i) {
            FieldInfo info = InfoOf(OGR_FD_GetFieldDefn(defn, i));
            if (fieldByName.emplace(Upper(info.Name), fields.size()).second) {
                fields.push_back(std::move(info));
            }
        }
    }
    std::vector<PendingFeature> features;
    std::size_t counts[4] = {0, 0, 0, 0};
    bool multiPoint = false;
    for (OGRLayerH layer : layers) {
        OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
        // Maps each local field index of this layer to its merged column.
        std::vector<std::size_t> map(static_cast<std::size_t>(OGR_FD_GetFieldCount(defn)));
        for (int i = 0; i < OGR_FD_GetFieldCount(defn); ++i) {
            map[static_cast<std::size_t>(i)] =
                fieldByName[Upper(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(defn, i)))];
        }
        OGR_L_ResetReading(layer);
        while (FeaturePtr f{OGR_L_GetNextFeature(layer)}) {
            OGRGeometryH g = OGR_F_GetGeometryRef(f.get());
            PendingFeature pf;
            pf.fid = OGR_F_GetFID(f.get());
            OGRGeometryH linear = nullptr;
            // Curved geometries are read from a linearised copy that is destroyed once its parts
            // are collected. The family still comes from the original type.
            if (g != nullptr && OGR_G_HasCurveGeometry(g, FALSE)) {
                linear = OGR_G_GetLinearGeometry(g, 0, nullptr);
            }
            const Family family = g == nullptr ? Family::None : FamilyOf(OGR_G_GetGeometryType(g));
            CollectParts(linear != nullptr ? linear : g, pf.parts, pf.isRing);
            DropRefusedGeometry(pf);
            // Only a multipoint with more than one member turns a point layer into a multipoint
            // layer.
            if (g != nullptr && wkbFlatten(OGR_G_GetGeometryType(g)) == wkbMultiPoint &&
                OGR_G_GetGeometryCount(g) > 1) {
                multiPoint = true;
            }
            if (linear != nullptr) {
                OGR_G_DestroyGeometry(linear);
            }
            const bool closed = pf.parts.size() == 1 && IsClosed(pf.parts.front());
            pf.family = cad ? Accept(kind, f.get(), family, closed) : family;
            // Only CAD sources drop features. Other sources keep features without geometry as
            // records, counted under None.
            if (cad && pf.family == Family::None) {
                continue;
            }
            pf.values.resize(fields.size());
            for (std::size_t i = 0; i < map.size(); ++i) {
                pf.values[map[i]] = ValueOf(f.get(), static_cast<int>(i), fields[map[i]].Type);
            }
            // counts is indexed by the Family value, with None at 0 through Polygon at 3.
            ++counts[static_cast<int>(pf.family)];
            features.push_back(std::move(pf));
        }
    }
    // The layer's kind: what the CAD filter asks for, otherwise the most frequent family.
    Family layerFamily = Family::Point;
    if (cad && kind == CadKind::Line) {
        layerFamily = Family::Line;
    } else if (cad && kind == CadKind::Area) {
        layerFamily = Family::Polygon;
    } else if (!(cad && (kind == CadKind::Point || kind == CadKind::Text))) {
        std::size_t best = 0;
        // The strict comparison keeps the first family reaching the maximum, so 5 lines and 5
        // polygons give a line layer.
        for (Family fam : {Family::Line, Family::Polygon, Family::Point}) {  // lines win ties
            if (counts[static_cast<int>(fam)] > best) {
                best = counts[static_cast<int>(fam)];
                layerFamily = fam;
            }
        }
        // When no feature had usable geometry, the first layer's declared type decides, and an
        // undeclared type falls back to Point.
        if (best == 0 && !layers.empty()) {
            const Family declared = FamilyOf(OGR_L_GetGeomType(layers.front()));
            layerFamily = declared == Family::None ? Family::Point : declared;
        }
    }
    const ShapeType type = layerFamily == Family::Line      ? ShapeType::Line
                           : layerFamily == Family::Polygon ? ShapeType::Polygon
                           : multiPoint                     ? ShapeType::MultiPoint
                                                            : ShapeType::Point;
    data.geometry = GeometryStore(type);
    auto table = std::make_unique<MemoryTable>(fields);
    bool identity = true;
    data.featureIds.clear();
    for (std::size_t row = 0; row < features.size(); ++row) {
        PendingFeature& pf = features[row];
        // Lines and polygons count as fitting each other's layer. Features that do not fit keep
        // their rows but get no geometry.
        const bool fits = pf.family == layerFamily ||
                          (layerFamily == Family::Line && pf.family == Family::Polygon) ||
                          (layerFamily == Family::Polygon && pf.family == Family::Line);
        // Every feature adds exactly one geometry entry, a NaN point or an empty feature when
        // nothing fits, so that geometry rows stay aligned with table rows.
        if (type == ShapeType::Point) {
            if (fits && !pf.parts.empty()) {
                data.geometry.AddPoint(pf.parts.front()[0], pf.parts.front()[1]);
            } else {
                data.geometry.AddPoint(NAN, NAN);
            }
        } else {
            data.geometry.BeginFeature();
            if (fits && type == ShapeType::MultiPoint) {
                // A multipoint feature's parts are concatenated into a single part.
                std::vector<double> all;
                for (const auto& p : pf.parts) {
                    all.insert(all.end(), p.begin(), p.end());
                }
                data.geometry.AddPart(all.data(), all.size() / 2);
            } else if (fits) {
                for (std::size_t i = 0; i < pf.parts.size(); ++i) {
                    // An area layer keeps only closed rings; lines keep everything.
                    if (type == ShapeType::Polygon && !pf.isRing[i] && !IsClosed(pf.parts[i])) {
                        continue;
                    }
                    data.geometry.AddPart(pf.parts[i].data(), pf.parts[i].size() / 2);
                }
            }
        }
        // identity holds only when every OGR fid equals its row number.
        identity = identity && pf.fid == static_cast<std::int64_t>(row);
        // Features without an fid take their row number.
        data.featureIds.push_back(pf.fid == OGRNullFID ? static_cast<std::int64_t>(row) : pf.fid);
        table->AddRow(std::move(pf.values));
        // Resetting the pending feature frees its memory while the loop continues.
        pf = PendingFeature{};
    }
    if (identity || layers.size() > 1 || !Unique(data.featureIds)) {
        // FeatureId keys the selection: ids of several layers, or of a source whose ids repeat
        // (a field used as id, features without one), give way to row numbers, which are unique.
        data.featureIds.clear();
    }
    data.featureIds.shrink_to_fit();
    // The geometry is finished and the table is installed before the index is built.
    data.geometry.Finish();
    data.table = std::move(table);
    data.BuildIndex();
    (void)error;
    return true;
}

DatasetPtr OpenVector(const std::string& path, const char* driver) {
    // The driver list is null-terminated. A null driver passes no list, so GDAL may try every
    // vector driver.
    const char* drivers[] = {driver, nullptr};
    GDALDatasetH ds =
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                   driver != nullptr ? drivers : nullptr, nullptr, nullptr);
    // The dataset is closed when the pointer goes out of scope. A failed open gives an empty
    // pointer.
    return DatasetPtr(ds);
}

GIntBig Features(OGRLayerH layer) {
    // Forces an exact count, even when the driver has to read every feature to get it.
    return OGR_L_GetFeatureCount(layer, TRUE);
}

/// The coverage layer that holds a table kind (and subclass). Subclass layers are named after
/// their files: "<subclass>.pal" for regions, "<subclass>.txt" for annotation.
OGRLayerH CoverageLayer(GDALDatasetH ds, const DataSourceText& source) {
    auto named = [&](const std::string& name, Family family) -> OGRLayerH {
        for (int i = 0; i < GDALDatasetGetLayerCount(ds); ++i) {
            OGRLayerH layer = GDALDatasetGetLayer(ds, i);
            if (Upper(OGR_L_GetName(layer)) == Upper(name) &&
                FamilyOf(OGR_L_GetGeomType(layer)) == family) {
                return layer;
            }
        }
        return nullptr;
    };
    // With a subclass, only "pat" (regions) and "tat" (annotation) name a layer; any other table
    // gives no layer.
    if (!source.subclass.empty()) {
        if (source.table == "pat") {
            return named(source.subclass, Family::Polygon);
        }
        return source.table == "tat" ? named(source.subclass, Family::Point) : nullptr;
    }
    if (source.table == "aat" || source.table.empty()) {
        return named("ARC", Family::Line);
    }
    // Polygon attributes come from PAL when it has features. Otherwise they come from LAB, and
    // failing that from PAL, which may be null.
    if (source.table == "pat") {
        OGRLayerH pal = named("PAL", Family::Polygon);
        if (pal != nullptr && Features(pal) > 0) {
            return pal;
        }
        OGRLayerH lab = named("LAB", Family::Point);
        return lab != nullptr ? lab : pal;
    }
    if (source.table == "txt") {
        return named("TXT", Family::Point);
    }
    return nullptr;
}

/// Node tables and route systems have no OGR layer: they are built from the arcs and the
/// coverage's INFO tables.
bool LoadTopology(GDALDatasetH ds, const DataSourceText& source, const std::string& path,
                  LayerData& data, std::string& error) {
    OGRLayerH arcs = GDALDatasetGetLayerByName(ds, "ARC");
    // Both node tables and routes need the arc layer.
    if (arcs == nullptr) {
        error = "the coverage " + path + " has no arcs";
        return false;
    }
    if (source.table == "nat" && source.subclass.empty()) {
        return LoadCoverageNodes(arcs, path, data, error);
    }
    // LoadOgr sends only "rat" with a subclass here, so this builds routes named by the
    // upper-cased subclass.
    return LoadCoverageRoutes(arcs, path, Upper(source.subclass), data, error);
}

/// The layer of a plain vector file: for E00 files the polygons, arcs or labels, for other
/// files the first layer with features.
OGRLayerH PlainLayer(GDALDatasetH ds) {
    const int count = GDALDatasetGetLayerCount(ds);
    // The preferred names apply only to datasets opened by the AVCE00 driver, and only when that
    // layer has features, checked in the order PAL, ARC, LAB.
    for (const char* preferred : {"PAL", "ARC", "LAB"}) {
        OGRLayerH layer = GDALDatasetGetLayerByName(ds, preferred);
        if (layer != nullptr && Features(layer) > 0 &&
            std::string(GDALGetDriverShortName(GDALGetDatasetDriver(ds))) == "AVCE00") {
            return layer;
        }
    }
    for (int i = 0; i < count; ++i) {
        OGRLayerH layer = GDALDatasetGetLayer(ds, i);
        if (Features(layer) > 0) {
            return layer;
        }
    }
    // If no layer has features, the first layer is used, and null is returned when there are none.
    return count > 0 ? GDALDatasetGetLayer(ds, 0) : nullptr;
}

}  // namespace

bool LoadOgr(const DataSourceText& source, LayerData& data, std::string& error,
             const char* fileDriver) {
    // The messages object lives for the whole load, so GDAL messages raised while opening can be
    // attached to the error text.
    InitialiseGdal();
    const GdalMessages messages;
    const std::string path = FindPath(source.path);
    if (path.empty()) {
        error = "not found: " + source.path;
        return false;
    }
    std::vector<OGRLayerH> layers;
    DatasetPtr ds;
    switch (source.kind) {
        case DataSourceText::Kind::Coverage: {
            ds = OpenVector(path, "AVCBin");
            if (!ds) {
                error = messages.With("not an ARC/INFO coverage: " + path);
                return false;
            }
            // Node tables without a subclass, and route tables with one, bypass ReadLayers
            // entirely.
            if ((source.table == "nat" && source.subclass.empty()) ||
                (source.table == "rat" && !source.subclass.empty())) {
                return LoadTopology(ds.get(), source, path, data, error);
            }
            if (OGRLayerH layer = CoverageLayer(ds.get(), source)) {
                layers.push_back(layer);
            }
            break;
        }
        case DataSourceText::Kind::Cad: {
            ds = OpenVector(path, nullptr);
            if (!ds) {
                error = messages.With("not a readable drawing: " + path);
                return false;
            }
            // A drawing reads all of its layers together. ReadLayers then filters their features
            // by the requested CAD kind.
            for (int i = 0; i < GDALDatasetGetLayerCount(ds.get()); ++i) {
                layers.push_back(GDALDatasetGetLayer(ds.get(), i));
            }
            break;
        }
        case DataSourceText::Kind::File: {
            // fileDriver may be null, which lets any vector driver open the file.
            ds = OpenVector(path, fileDriver);
            if (!ds) {
                error = messages.With("not a readable vector file: " + path);
                return false;
            }
            if (OGRLayerH layer = PlainLayer(ds.get())) {
                layers.push_back(layer);
            }
            break;
        }
    }
    if (layers.empty()) {
        error = "no such layer in " + path;
        return false;
    }
    // The CAD kind has an effect only when the source is a drawing; for other sources it is
    // ignored.
    return ReadLayers(layers, source.cad, source.kind == DataSourceText::Kind::Cad, data, error);
}

}  // namespace engine::detail
