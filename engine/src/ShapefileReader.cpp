#include "ShapefileReader.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "DbfTable.h"
#include "MappedFile.h"
#include "PathLookup.h"
#include "engine/FiniteCoordinates.h"

namespace engine::detail {

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::int32_t Little32(const unsigned char* p) {
    std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                      (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    std::int32_t s;
    std::memcpy(&s, &v, sizeof s);
    return s;
}

double LittleDouble(const unsigned char* p) {
    double d;
    std::memcpy(&d, p, sizeof d);  // the shapefile is little-endian, like every target we build for
    return d;
}

std::optional<ShapeType> LayerTypeOf(std::int32_t shpType) {
    switch (shpType) {
        case 1:
        case 11:
        case 21:
            return ShapeType::Point;
        case 3:
        case 13:
        case 23:
            return ShapeType::Line;
        case 5:
        case 15:
        case 25:
            return ShapeType::Polygon;
        case 8:
        case 18:
        case 28:
            return ShapeType::MultiPoint;
        default:
            return std::nullopt;
    }
}

/// One record's content (after the 8-byte record header).
struct RecordBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

/// Walks the .shp from `offset` record by record, each record header giving the next one.
void WalkRecords(const MappedFile& shp, std::size_t offset, std::vector<RecordBytes>& records) {
    const std::size_t size = shp.Size();
    while (offset + 8 <= size) {
        const std::size_t length = std::size_t{BigEndian32(shp.Data() + offset + 4)} * 2;
        const std::size_t available = std::min(length, size - offset - 8);
        records.push_back({shp.Data() + offset + 8, available});
        offset += 8 + length;
    }
}

/// Where the records are: from the .shx when it is sound, otherwise by walking the .shp. An
/// index entry is sound when the record header it points at carries the entry's record number
/// and length; one unsound entry means the index cannot be trusted at all. Records after the last
/// one the index lists (a .shx cut short) are found by walking on.
std::vector<RecordBytes> LocateRecords(const MappedFile& shp, const MappedFile& shx) {
    std::vector<RecordBytes> records;
    const std::size_t size = shp.Size();
    if (!shx.IsOpen() || shx.Size() < 100) {
        WalkRecords(shp, 100, records);
        return records;
    }
    const std::size_t count = (shx.Size() - 100) / 8;
    records.reserve(count);
    std::size_t end = 100;  // where the last indexed record ends
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = shx.Data() + 100 + 8 * i;
        const std::size_t offset = std::size_t{BigEndian32(entry)} * 2;
        const std::size_t length = std::size_t{BigEndian32(entry + 4)} * 2;
        if (offset >= 100 && offset + 8 > size) {
            return records;  // the .shp ends before this record: the rest is gone
        }
        if (offset < 100 || BigEndian32(shp.Data() + offset) != i + 1 ||
            BigEndian32(shp.Data() + offset + 4) * std::size_t{2} != length) {
            records.clear();
            WalkRecords(shp, 100, records);
            return records;
        }
        records.push_back({shp.Data() + offset + 8, std::min(length, size - offset - 8)});
        end = std::max(end, offset + 8 + length);
    }
    WalkRecords(shp, end, records);
    return records;
}

/// Validated layout of a poly-line, polygon or multipoint record.
struct MultiLayout {
    std::int32_t parts = 0;
    std::int32_t points = 0;
    const unsigned char* partStarts = nullptr;
    const unsigned char* xy = nullptr;
};

/// True when a record holds a shape of the layer's type (a null shape or a record of another
/// type, which a sound file never has, gives no geometry).
bool HoldsShape(const RecordBytes& r, ShapeType type) {
    return r.size >= 4 && LayerTypeOf(Little32(r.data)) == type;
}

std::optional<MultiLayout> Layout(const RecordBytes& r, ShapeType type) {
    if (!HoldsShape(r, type)) {
        return std::nullopt;
    }
    MultiLayout m;
    if (type == ShapeType::MultiPoint) {
        if (r.size < 40) {
            return std::nullopt;
        }
        m.parts = 1;
        m.points = Little32(r.data + 36);
        m.xy = r.data + 40;
        if (m.points <= 0 || 40 + 16 * std::size_t(m.points) > r.size) {
            return std::nullopt;
        }
        return m;
    }
    if (r.size < 44) {
        return std::nullopt;
    }
    m.parts = Little32(r.data + 36);
    m.points = Little32(r.data + 40);
    if (m.parts <= 0 || m.points <= 0 ||
        44 + 4 * std::size_t(m.parts) + 16 * std::size_t(m.points) > r.size) {
        return std::nullopt;
    }
    m.partStarts = r.data + 44;
    m.xy = m.partStarts + 4 * std::size_t(m.parts);
    return m;
}

/// Start and end (exclusive) of part `i`, or nullopt when the part table is inconsistent.
std::optional<std::pair<std::int32_t, std::int32_t>> PartRange(const MultiLayout& m,
                                                               std::int32_t i) {
    if (m.partStarts == nullptr) {
        return std::make_pair(0, m.points);
    }
    const std::int32_t start = Little32(m.partStarts + 4 * std::size_t(i));
    const std::int32_t end =
        i + 1 < m.parts ? Little32(m.partStarts + 4 * std::size_t(i + 1)) : m.points;
    if (start < 0 || end > m.points || end < start) {
        return std::nullopt;
    }
    return std::make_pair(start, end);
}

/// False when a vertex of the record is refused (see FiniteCoordinates.h): the feature is then
/// kept without geometry.
bool UsableVertices(const MultiLayout& m) {
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(m.points); ++i) {
        if (!IsUsableCoordinate(LittleDouble(m.xy + 8 * i))) {
            return false;
        }
    }
    return true;
}

void LoadPoints(const std::vector<RecordBytes>& records, GeometryStore& store) {
    store.Reserve(records.size(), 0, 0);
    for (const auto& r : records) {
        const bool held = r.size >= 20 && HoldsShape(r, ShapeType::Point);
        const double x = held ? LittleDouble(r.data + 4) : NAN;
        const double y = held ? LittleDouble(r.data + 12) : NAN;
        if (IsUsablePoint(x, y)) {
            store.AddPoint(x, y);
        } else {
            store.AddPoint(NAN, NAN);
        }
    }
}

/// Loads the records and gives the extent of each feature, measured while its coordinates are
/// still in the cache.
std::vector<PackedRTree::Box> LoadMulti(const std::vector<RecordBytes>& records,
                                        GeometryStore& store) {
    // First pass counts parts and vertices so that the store is allocated once.
    std::size_t parts = 0, vertices = 0;
    for (const auto& r : records) {
        if (const auto m = Layout(r, store.Type())) {
            parts += static_cast<std::size_t>(m->parts);
            vertices += static_cast<std::size_t>(m->points);
        }
    }
    store.Reserve(records.size(), parts, vertices);
    std::vector<PackedRTree::Box> boxes(records.size(), {NAN, NAN, NAN, NAN});
    for (std::size_t row = 0; row < records.size(); ++row) {
        const auto& r = records[row];
        store.BeginFeature();
        const auto m = Layout(r, store.Type());
        if (!m || !UsableVertices(*m)) {
            continue;
        }
        for (std::int32_t i = 0; i < m->parts; ++i) {
            const auto range = PartRange(*m, i);
            if (!range) {
                break;
            }
            const std::size_t count = static_cast<std::size_t>(range->second - range->first);
            store.AddPartBytes(m->xy + 16 * std::size_t(range->first), count);
        }
        const Rectangle e = store.FeatureExtent(static_cast<std::uint32_t>(row));
        if (!e.IsEmpty()) {
            boxes[row] = {e.Left, e.Bottom, e.Right, e.Top};
        }
    }
    return boxes;
}

}  // namespace

bool LoadShapefile(const std::string& shpPath, LayerData& data, std::string& error) {
    MappedFile shp(shpPath, true);
    if (!shp.IsOpen() || shp.Size() < 100 || BigEndian32(shp.Data()) != 9994) {
        error = "not a shapefile: " + shpPath;
        return false;
    }
    const auto type = LayerTypeOf(Little32(shp.Data() + 32));
    if (!type) {
        error = "unsupported shape type in " + shpPath;
        return false;
    }
    const std::string shxPath = FindSibling(shpPath, "shx");
    MappedFile shx = shxPath.empty() ? MappedFile() : MappedFile(shxPath, true);
    if (shx.IsOpen() && (shx.Size() < 100 || BigEndian32(shx.Data()) != 9994)) {
        shx = MappedFile();
    }
    const auto records = LocateRecords(shp, shx);
    data.geometry = GeometryStore(*type);
    std::vector<PackedRTree::Box> boxes;
    if (*type == ShapeType::Point) {
        LoadPoints(records, data.geometry);
    } else {
        boxes = LoadMulti(records, data.geometry);
    }
    data.geometry.Finish();

    const std::string dbfPath = FindSibling(shpPath, "dbf");
    if (!dbfPath.empty()) {
        auto table = DbfTable::Open(dbfPath, FindSibling(shpPath, "cpg"));
        if (table) {
            data.table = std::move(table);
        }
    }
    data.BuildIndex(std::move(boxes));
    return true;
}

}  // namespace engine::detail
