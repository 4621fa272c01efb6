/*
 * Writes test input files: vector datasets through GDAL/OGR, BMP images, world files, value grids
 * through clsDatFile, a minimal arc coverage folder, and plain bytes. Each writer returns whether
 * it succeeded, and the BMP and coverage writers finish through WriteText, which truncates the
 * target and checks that every byte was written.
 */
#include "Fixtures.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <gdal.h>
#include <ogr_api.h>

#include "tervex/clsDatFile.h"

namespace projecttest {

// The geometry type comes from the first feature's WKT with Z and M flattened away; no features or
// unparsable WKT leave wkbUnknown. A field spec is "name" or "name:R", where R makes a real field
// and anything else a string field. After any failed step the remaining fields and features are
// skipped, but the dataset is still closed.
bool WriteVector(const QString& path, const char* driverName, const QStringList& fields,
                 const std::vector<Feature>& features) {
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName(driverName);
    if (driver == nullptr) {
        return false;
    }
    GDALDatasetH ds = GDALCreate(driver, path.toUtf8().constData(), 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) {
        return false;
    }
    OGRwkbGeometryType type = wkbUnknown;
    if (!features.empty()) {
        OGRGeometryH g = nullptr;
        char* text = const_cast<char*>(features.front().wkt.c_str());
        OGR_G_CreateFromWkt(&text, nullptr, &g);
        if (g != nullptr) {
            type = wkbFlatten(OGR_G_GetGeometryType(g));
            OGR_G_DestroyGeometry(g);
        }
    }
    // DXF layers are always created with the unknown geometry type, whatever the first feature
    // holds.
    if (std::string(driverName) == "DXF") {
        type = wkbUnknown;
    }
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "layer", nullptr, type, nullptr);
    bool ok = layer != nullptr;
    for (const QString& spec : fields) {
        if (!ok) {
            break;
        }
        const QStringList parts = spec.split(QLatin1Char(':'));
        OGRFieldDefnH field =
            OGR_Fld_Create(parts[0].toUtf8().constData(),
                           parts.value(1) == QLatin1String("R") ? OFTReal : OFTString);
        ok = OGR_L_CreateField(layer, field, 1) == OGRERR_NONE;
        OGR_Fld_Destroy(field);
    }
    for (const Feature& f : features) {
        if (!ok) {
            break;
        }
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        // Values beyond the field count are dropped, and missing ones leave their fields unset;
        // every value is set as a string, real fields included.
        for (std::size_t i = 0; i < f.values.size() && static_cast<int>(i) < fields.size(); ++i) {
            OGR_F_SetFieldString(feature, static_cast<int>(i), f.values[i].c_str());
        }
        OGRGeometryH g = nullptr;
        char* text = const_cast<char*>(f.wkt.c_str());
        OGR_G_CreateFromWkt(&text, nullptr, &g);
        // The feature takes ownership of the parsed geometry; when parsing failed, g is null and
        // the feature has no geometry.
        OGR_F_SetGeometryDirectly(feature, g);
        ok = OGR_L_CreateFeature(layer, feature) == OGRERR_NONE;
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return ok;
}

namespace {
// Put16 and Put32 write little-endian values at a byte offset into an array that must already be
// long enough.
void Put16(QByteArray& b, int at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
void Put32(QByteArray& b, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}
}  // namespace

bool WriteBmp(const QString& path, int width, int height, const std::vector<std::uint8_t>& pixels,
              bool palette256) {
    const int bpp = palette256 ? 8 : 24;
    // BMP rows are padded to a multiple of 4 bytes; for example, width 5 at 24 bpp gives 15 bytes,
    // so (15 + 3) / 4 * 4 = 16.
    const int rowBytes = ((width * bpp / 8) + 3) / 4 * 4;
    const int paletteBytes = palette256 ? 1024 : 0;
    // The offset covers the 14-byte file header, the 40-byte info header and, when used, the
    // 1024-byte palette.
    const int offset = 14 + 40 + paletteBytes;
    QByteArray b(offset + rowBytes * height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint16_t>(bpp));
    Put32(b, 34, static_cast<std::uint32_t>(rowBytes * height));
    if (palette256) {
        // With 256 colours, each palette entry is stored as blue, green, red and a zero byte: blue
        // and green rise with the index while red falls.
        Put32(b, 46, 256);
        for (int i = 0; i < 256; ++i) {
            b[54 + i * 4] = static_cast<char>(i);
            b[54 + i * 4 + 1] = static_cast<char>(i);
            b[54 + i * 4 + 2] = static_cast<char>(255 - i);
        }
    }
    for (int y = 0; y < height; ++y) {
        // BMP stores rows bottom-up, so row y of the row-major pixels goes to file row height - 1
        // - y; in 24-bit mode the same value fills all three channels.
        const int fileRow = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = pixels[static_cast<std::size_t>(y * width + x)];
            if (palette256) {
                b[offset + fileRow * rowBytes + x] = static_cast<char>(v);
            } else {
                for (int c = 0; c < 3; ++c) {
                    b[offset + fileRow * rowBytes + x * 3 + c] = static_cast<char>(v);
                }
            }
        }
    }
    return WriteText(path, b);
}

bool WriteWorldFile(const QString& path, double size, double centreX, double centreY) {
    // The lines are the pixel size, two zero rotation terms, the negated size for y and then the
    // given centre, each with six decimals.
    const QString text = QStringLiteral("%1\n0\n0\n%2\n%3\n%4\n")
                             .arg(size, 0, 'f', 6)
                             .arg(-size, 0, 'f', 6)
                             .arg(centreX, 0, 'f', 6)
                             .arg(centreY, 0, 'f', 6);
    return WriteText(path, text.toLatin1());
}

bool WriteGrid(const QString& path, int width, int height, double x0, double y0, double size,
               const std::vector<double>& values) {
    tervex::clsDatFile grid;
    grid.Width(width);
    grid.Height(height);
    grid.x1(x0);
    grid.y1(y0);
    // The far edges are the origin plus the cell count times the size; for example, x0 100, width
    // 10 and size 2 give x2 120.
    grid.x2(x0 + width * size);
    grid.y2(y0 + height * size);
    grid.dx(size);
    grid.dy(size);
    grid.Multiplier(1);
    if (!grid.Inicialitza(path.toStdString())) {
        return false;
    }
    // Values are written in the order given, and the first failing write ends the grid.
    for (double v : values) {
        if (!grid.Escriure(v)) {
            return false;
        }
    }
    return grid.Tancar();
}

bool WriteArcCoverage(const QString& coverage,
                      const std::vector<std::vector<std::pair<double, double>>>& arcs) {
    // Big-endian records after a 100-byte header: signature 9993, precision
    // (negative: double), the file length in 16-bit words at byte 24.
    QByteArray body;
    QDataStream records(&body, QIODevice::WriteOnly);
    records.setByteOrder(QDataStream::BigEndian);
    records.setFloatingPointPrecision(QDataStream::DoublePrecision);
    qint32 id = 0;
    for (const auto& arc : arcs) {
        const auto vertices = static_cast<qint32>(arc.size());
        // Words after the length field: user id, from and to nodes, left and
        // right polygons, vertex count, then the vertices.
        ++id;
        // The record length is in 16-bit words: six 32-bit fields make 24 bytes plus 16 per
        // vertex, so 2 vertices give (24 + 32) / 2 = 28.
        records << id << static_cast<qint32>((24 + vertices * 16) / 2) << id << qint32{0}
                << qint32{0} << qint32{0} << qint32{0} << vertices;
        for (const auto& [x, y] : arc) {
            records << x << y;
        }
    }
    QByteArray header;
    QDataStream head(&header, QIODevice::WriteOnly);
    head.setByteOrder(QDataStream::BigEndian);
    head << qint32{9993} << qint32{-1} << qint32{0} << qint32{0} << qint32{0} << qint32{0}
         << static_cast<qint32>((100 + body.size()) / 2);
    header.append(QByteArray(100 - header.size(), '\0'));
    const QDir folder(coverage);
    // The coverage folder and a sibling info folder are created, with aat.adf and info/arc.dir
    // left empty.
    return folder.mkpath(QStringLiteral(".")) && folder.mkpath(QStringLiteral("../info")) &&
           WriteText(folder.filePath(QStringLiteral("arc.adf")), header + body) &&
           WriteText(folder.filePath(QStringLiteral("aat.adf")), QByteArray()) &&
           WriteText(folder.filePath(QStringLiteral("../info/arc.dir")), QByteArray());
}

bool WriteText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace projecttest
