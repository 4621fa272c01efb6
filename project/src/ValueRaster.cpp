/*
 * Finds and opens the raster that gives a value under a map point for a layer record, and reads
 * values from it. AttachValueRaster clears the record's raster state, then tries candidate paths
 * in order. For each path, Probe opens the file as a grid first and as a 256-colour bitmap second,
 * and leaves the open object on the record. ReadValueAt reads from the object that matches the
 * record's rasterKind, reopening it from valueFile when the record has the kind but no open
 * object.
 */
#include "foundation/PathUtils.h"
#include "project/LayerRecord.h"
#include "project/LayerSettings.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"

#include <QFileInfo>

namespace korvalen {

namespace {

// The existing file a stored or typed path names (letter case forgiven), or "".
QString ExistingFile(const QString& path) {
    if (path.isEmpty()) {
        return QString();
    }
    // Separators are normalised before the case-forgiving lookup; a path that resolves to a
    // directory gives "".
    const QString found = FindPathIgnoringCase(NormalizeSeparators(path));
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

// Opens `path` as a value raster of the record: a grid first, else a
// 256-colour bitmap. Answers the kind (0 when neither).
int Probe(LayerRecord& record, const QString& path) {
    const QString file = ExistingFile(path);
    if (file.isEmpty()) {
        return RasterNone;
    }
    const std::string native = file.toStdString();
    // Only reached when the file exists: a missing file leaves the record as it was, while a file
    // that opens as neither kind leaves it with no raster.
    record.ReleaseValueRaster();
    auto grid = std::make_unique<tervex::clsDatFile>();
    if (grid->Inicialitza(native, /*fEscriure=*/false)) {
        record.valueGrid = std::move(grid);
        return RasterGrid;
    }
    auto bitmap = std::make_unique<tervex::clsBitmap>();
    if (bitmap->Inicialitza(native, /*fEscriure=*/false)) {
        // Bitmaps of other colour depths are closed and count as no raster.
        if (bitmap->TipusBMP() == tervex::BMP_256) {
            record.valueBitmap = std::move(bitmap);
            return RasterBitmap256;
        }
        bitmap->Tancar();
    }
    return RasterNone;
}

}  // namespace

bool AttachValueRaster(LayerRecord& record, const QString& imageFile, const QString& valueFile) {
    // Reset first, so that an attach that finds nothing leaves no file, kind RasterNone and no
    // open raster.
    record.valueFile.clear();
    record.rasterKind = RasterNone;
    record.ReleaseValueRaster();
    QStringList candidates;
    // Candidates in order: the value file, the image path with its extension changed to dat, then
    // the image itself when it is a .bmp; an empty candidate fails in ExistingFile.
    candidates << valueFile;
    if (!imageFile.isEmpty()) {
        candidates << ChangeExtension(NormalizeSeparators(imageFile), QStringLiteral("dat"));
        if (GetExtension(imageFile).toLower() == QLatin1String("bmp")) {
            candidates << imageFile;
        }
    }
    for (const QString& candidate : candidates) {
        const int kind = Probe(record, candidate);
        if (kind != RasterNone) {
            // The path found on disk, in its real letter case, is kept so that ReadValueAt can
            // reopen it.
            record.valueFile = ExistingFile(candidate);
            record.rasterKind = kind;
            return true;
        }
    }
    return false;
}

std::optional<double> ReadValueAt(LayerRecord& layerRecord, double x, double y) {
    LayerRecord* record = &layerRecord;
    // Reopen a raster released since it was attached (a record copied back).
    if (record->rasterKind != RasterNone && !record->valueGrid && !record->valueBitmap &&
        Probe(*record, record->valueFile) != record->rasterKind) {
        // The reopen failed or found another kind, so anything Probe opened is dropped and no
        // value is answered.
        record->ReleaseValueRaster();
        return std::nullopt;
    }
    if (record->rasterKind == RasterGrid && record->valueGrid) {
        double value = 0;
        if (record->valueGrid->Llegir(value, x, y, true)) {
            return value;
        }
    } else if (record->rasterKind == RasterBitmap256 && record->valueBitmap) {
        std::int16_t index = 0;
        if (record->valueBitmap->Llegir(index, x, y, true)) {
            // For a bitmap the value is the pixel's colour index.
            return index;
        }
    }
    // No value for kind RasterNone, a missing object or a failed read.
    return std::nullopt;
}

}  // namespace korvalen
