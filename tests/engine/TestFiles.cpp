/*
 * Builds test fixtures on disk for the engine tests. TempFolder owns a fresh folder for the files
 * of one test and deletes it with its contents. WriteVector creates a vector dataset through a
 * named GDAL driver with the given fields and WKT features. The other functions change files byte
 * by byte, so that tests can feed damaged or unusual files to the readers.
 */
#include "TestFiles.h"

#include <fstream>
#include <iterator>
#include <random>

namespace enginetest {

// Two random numbers in the name keep folders of tests running side by side apart.
TempFolder::TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("korvalen-engine-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

// The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
// left behind silently.
TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool WriteVector(const std::string& path, const char* driver, OGRwkbGeometryType type,
                 const std::vector<FieldSpec>& fields, const std::vector<FeatureSpec>& features,
                 char** layerOptions) {
    // Drivers must be registered before GDALGetDriverByName can find one by name.
    GDALAllRegister();
    GDALDriverH drv = GDALGetDriverByName(driver);
    if (drv == nullptr) {
        return false;
    }
    // Zero size, zero bands and GDT_Unknown create a vector-only dataset.
    GDALDatasetH ds = GDALCreate(drv, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) {
        return false;
    }
    // The layer is named after the file stem, so ".../p.shp" gives "p".
    const std::string layerName = std::filesystem::path(path).stem().string();
    OGRLayerH layer = GDALDatasetCreateLayer(ds, layerName.c_str(), nullptr, type, layerOptions);
    if (layer == nullptr) {
        GDALClose(ds);
        return false;
    }
    for (const auto& f : fields) {
        OGRFieldDefnH def = OGR_Fld_Create(f.name.c_str(), f.type);
        OGR_Fld_SetWidth(def, f.width);
        OGR_Fld_SetPrecision(def, f.precision);
        OGR_Fld_SetSubType(def, f.subtype);
        // TRUE lets the driver adjust a field it cannot create exactly, for instance a name or
        // width the format limits.
        OGR_L_CreateField(layer, def, TRUE);
        OGR_Fld_Destroy(def);
    }
    bool ok = true;
    // A failing feature does not stop the loop: the rest are still written and the function
    // returns false at the end.
    for (const auto& spec : features) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        if (!spec.wkt.empty()) {
            OGRGeometryH g = nullptr;
            // OGR_G_CreateFromWkt takes a char** and advances the pointer it is given; the text
            // itself is not changed.
            char* text = const_cast<char*>(spec.wkt.c_str());
            if (OGR_G_CreateFromWkt(&text, nullptr, &g) == OGRERR_NONE) {
                // The feature takes ownership of the geometry, so only the feature is destroyed.
                OGR_F_SetGeometryDirectly(feature, g);
            } else {
                ok = false;
            }
        }
        if (!spec.style.empty()) {
            OGR_F_SetStyleString(feature, spec.style.c_str());
        }
        // Values go to fields by position; an empty Cell (monostate) sets the field to null.
        for (std::size_t i = 0; i < spec.values.size(); ++i) {
            const int index = static_cast<int>(i);
            if (const auto* v = std::get_if<int>(&spec.values[i])) {
                OGR_F_SetFieldInteger(feature, index, *v);
            } else if (const auto* d = std::get_if<double>(&spec.values[i])) {
                OGR_F_SetFieldDouble(feature, index, *d);
            } else if (const auto* s = std::get_if<std::string>(&spec.values[i])) {
                OGR_F_SetFieldString(feature, index, s->c_str());
            } else {
                OGR_F_SetFieldNull(feature, index);
            }
        }
        // CreateFeature is called before ok is tested, so it runs even after an earlier failure,
        // and ok stays false once it has failed.
        ok = OGR_L_CreateFeature(layer, feature) == OGRERR_NONE && ok;
        OGR_F_Destroy(feature);
    }
    // Closing the dataset writes the files out; the function reports only the feature failures.
    GDALClose(ds);
    return ok;
}

// resize_file cuts the file, or extends it with zero bytes if size is larger.
void Truncate(const std::string& path, std::uintmax_t size) {
    std::filesystem::resize_file(path, size);
}

// Opening for both reading and writing keeps the rest of the file instead of truncating it; seek
// and write failures go unreported.
void Patch(const std::string& path, std::size_t offset, const std::vector<unsigned char>& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole .dbf into memory, edits the field descriptor and the record bytes, and writes
// the buffer back over the file.
void MakeDbfFieldLogical(const std::string& dbfPath, const std::string& field) {
    std::fstream f(dbfPath, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)),
                                 std::istreambuf_iterator<char>());
    // The dBase header holds the record count as a little-endian 32-bit number in bytes 4 to 7,
    // the header size in bytes 8 and 9 and the record size in bytes 10 and 11.
    const std::size_t records = d[4] | (d[5] << 8) | (d[6] << 16) | (std::size_t(d[7]) << 24);
    const std::size_t header = d[8] | (d[9] << 8), recordSize = d[10] | (d[11] << 8);
    // Offset 1 skips the deletion flag that starts every record.
    std::size_t offset = 1;
    // Field descriptors are 32 bytes each, from byte 32 up to the 0x0D terminator or the end of
    // the header.
    for (std::size_t pos = 32; pos + 32 <= header && d[pos] != 0x0D; pos += 32) {
        // The name is read as a NUL-terminated string from the start of the descriptor.
        if (std::string(reinterpret_cast<const char*>(&d[pos])) == field) {
            // Byte 11 of the descriptor holds the field type.
            d[pos + 11] = 'L';
            for (std::size_t r = 0; r < records; ++r) {
                // Only the first byte of the field in each record is changed, which suits the
                // one-character field the header describes.
                unsigned char& c = d[header + r * recordSize + offset];
                // '1' becomes 'T' and '0' becomes 'F'; any other byte is left as it is.
                c = c == '1' ? 'T' : c == '0' ? 'F' : c;
            }
        }
        // Byte 16 holds the field length, so the offset moves past each field: lengths 9 then 1
        // put the second field at offset 10.
        offset += d[pos + 16];
    }
    f.seekp(0);
    f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode writes line ends exactly as given.
    std::ofstream(path, std::ios::binary) << text;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace enginetest
