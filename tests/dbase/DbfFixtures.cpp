/*
 * Builds dBase III tables byte by byte, moves bytes to and from files, and reads or writes .dbf
 * tables through GDAL's vector API, so tests can set the project's own dBase code against GDAL.
 * MakeDbf lays out a 32-byte header, one 32-byte descriptor per field, a 0x0D terminator,
 * fixed-width records and a 0x1A end mark, using PutLe for the little-endian counts and Cell for
 * the padded cells. ReadWithGdal flattens the first layer into field descriptions and text rows,
 * and WriteWithGdal does the reverse through the shapefile driver, mapping type names through
 * kOgrTypes. Both GDAL functions call GDALAllRegister themselves, so neither needs earlier setup.
 */
#include "DbfFixtures.h"

#include <QFile>

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace korvalen::test {

namespace {

// Writes the low `size` bytes of value, least significant first: 0x0123 with size 2 puts 0x23 then
// 0x01. Higher bits are dropped, and at + size must lie inside bytes because operator[] is
// unchecked.
void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Cuts the text to the field's width and then pads it, so the cell is exactly width bytes: "12" in
// an 'N' field of width 6 becomes "    12", and in a 'C' field "12    ".
std::string Cell(const RawField& field, const std::string& text) {
    const auto width = static_cast<std::size_t>(field.width);
    // Cutting first keeps width - cell.size() from going below zero in the padding below.
    std::string cell = text.substr(0, width);
    const bool number = field.type == 'N' || field.type == 'F';
    return number ? std::string(width - cell.size(), ' ') + cell
                  : cell + std::string(width - cell.size(), ' ');
}

// Only these five names are known; WriteWithGdal's at() throws std::out_of_range for any other
// type name.
const std::map<std::string, OGRFieldType> kOgrTypes = {
    {"Integer", OFTInteger}, {"Integer64", OFTInteger64}, {"Real", OFTReal},
    {"String", OFTString},   {"Date", OFTDate},
};

// GDAL's own text of a real cuts long values to the field's width; the number is what counts.
std::string RealText(double value) {
    // %.15g gives at most 15 significant digits in the shortest form, so 0.1 prints "0.1" and
    // 1.5e20 prints "1.5e+20"; 64 bytes holds any such text.
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

std::string MakeDbf(const std::vector<RawField>& fields,
                    const std::vector<std::vector<std::string>>& rows, unsigned char ldid) {
    // One byte per record for the deletion flag that precedes the cells.
    std::size_t recordLength = 1;
    for (const RawField& f : fields) {
        recordLength += static_cast<std::size_t>(f.width);
    }
    // Table header, one descriptor per field, and the 0x0D terminator byte: two fields give 32 +
    // 64 + 1 = 97.
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    std::string bytes(headerLength, '\0');
    // Version byte 0x03; the three bytes after it are the last-update year (counted from 1900),
    // month and day, fixed so the output is always the same.
    bytes[0] = 0x03;
    bytes[1] = 126;
    bytes[2] = 1;
    bytes[3] = 1;
    // Record count at offset 4 (32 bits), header length at 8 and record length at 10 (16 bits
    // each); PutLe drops bits above the size.
    PutLe(bytes, 4, static_cast<std::uint32_t>(rows.size()), 4);
    PutLe(bytes, 8, static_cast<std::uint32_t>(headerLength), 2);
    PutLe(bytes, 10, static_cast<std::uint32_t>(recordLength), 2);
    // Byte 29 holds the language driver id passed by the caller.
    bytes[29] = static_cast<char>(ldid);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        // Names longer than 10 bytes are cut; the buffer is zero-filled, so byte 10 stays a
        // terminator.
        std::memcpy(bytes.data() + at, fields[i].name.data(),
                    std::min<std::size_t>(10, fields[i].name.size()));
        bytes[at + 11] = fields[i].type;
        // Width and decimals each take one byte in the descriptor.
        bytes[at + 16] = static_cast<char>(fields[i].width);
        bytes[at + 17] = static_cast<char>(fields[i].decimals);
    }
    bytes[headerLength - 1] = 0x0D;
    for (const auto& row : rows) {
        // Every record starts live, with a blank flag.
        std::string record(1, ' ');
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Cells missing from a short row are written blank; cells beyond the field count are
            // never read.
            std::string text = i < row.size() ? row[i] : std::string();
            // Only a '*' leading the first cell marks the record deleted: {"*Olot"} gives flag '*'
            // and cell "Olot".
            if (i == 0 && !text.empty() && text[0] == '*') {
                record[0] = '*';
                text.erase(0, 1);
            }
            record += Cell(fields[i], text);
        }
        bytes += record;
    }
    // The 0x1A end mark is appended even when there are no rows.
    bytes.push_back('\x1A');
    return bytes;
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    // When the file cannot be opened nothing is written and no error is returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
}

std::string ReadBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives the same empty string as an empty file.
    if (!file.open(QIODevice::ReadOnly)) {
        return std::string();
    }
    return file.readAll().toStdString();
}

GdalTable ReadWithGdal(const QString& path) {
    GdalTable table;
    GDALAllRegister();
    GDALDatasetH data = GDALOpenEx(QFile::encodeName(path).constData(),
                                   GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    // opened stays false both when GDAL cannot open the path and when it has no first layer.
    if (data == nullptr) {
        return table;
    }
    OGRLayerH layer = GDALDatasetGetLayer(data, 0);
    if (layer != nullptr) {
        table.opened = true;
        OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
        for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i) {
            OGRFieldDefnH field = OGR_FD_GetFieldDefn(definition, i);
            // Type names come from OGR_GetFieldTypeName, such as "Integer64" or "Date".
            table.fields.push_back({OGR_Fld_GetNameRef(field),
                                    OGR_GetFieldTypeName(OGR_Fld_GetType(field)),
                                    OGR_Fld_GetWidth(field), OGR_Fld_GetPrecision(field)});
        }
        // Restarts reading so the rows begin at the first feature.
        OGR_L_ResetReading(layer);
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
            std::vector<std::string> row;
            for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i) {
                // Unset or null cells become ""; reals go through RealText so the full value is
                // compared; everything else is GDAL's own text, such as "2000/01/01" for dates.
                row.push_back(!OGR_F_IsFieldSetAndNotNull(feature, i) ? std::string()
                              : OGR_Fld_GetType(OGR_FD_GetFieldDefn(definition, i)) == OFTReal
                                  ? RealText(OGR_F_GetFieldAsDouble(feature, i))
                                  : std::string(OGR_F_GetFieldAsString(feature, i)));
            }
            table.rows.push_back(std::move(row));
            // Each feature is freed once its values are copied into the row.
            OGR_F_Destroy(feature);
        }
    }
    GDALClose(data);
    return table;
}

bool WriteWithGdal(const QString& path, const std::vector<GdalField>& fields,
                   const std::vector<std::vector<std::string>>& rows) {
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    GDALDatasetH data = driver != nullptr ? GDALCreate(driver, QFile::encodeName(path).constData(),
                                                       0, 0, 0, GDT_Unknown, nullptr)
                                          : nullptr;
    if (data == nullptr) {
        return false;
    }
    OGRLayerH layer = GDALDatasetCreateLayer(data, "table", nullptr, wkbNone, nullptr);
    // Once ok is false, && skips OGR_L_CreateField for the remaining fields, which also covers a
    // null layer.
    bool ok = layer != nullptr;
    for (const GdalField& f : fields) {
        // An unknown type name throws here, before anything is written for that field.
        OGRFieldDefnH definition = OGR_Fld_Create(f.name.c_str(), kOgrTypes.at(f.type));
        OGR_Fld_SetWidth(definition, f.width);
        OGR_Fld_SetPrecision(definition, f.precision);
        ok = ok && OGR_L_CreateField(layer, definition, TRUE) == OGRERR_NONE;
        OGR_Fld_Destroy(definition);
    }
    for (const auto& row : rows) {
        // Stops at the first failed field or feature.
        if (!ok) {
            break;
        }
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        // Cells beyond the field count are ignored; empty cells stay unset, so GDAL stores them as
        // null.
        for (std::size_t i = 0; i < row.size() && i < fields.size(); ++i) {
            if (!row[i].empty()) {
                // GDAL converts the text to the field's type.
                OGR_F_SetFieldString(feature, static_cast<int>(i), row[i].c_str());
            }
        }
        ok = OGR_L_CreateFeature(layer, feature) == OGRERR_NONE;
        OGR_F_Destroy(feature);
    }
    // The result reports field and feature creation only, not the close.
    GDALClose(data);
    return ok;
}

}  // namespace korvalen::test
