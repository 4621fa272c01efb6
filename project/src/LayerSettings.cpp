/*
 * Reads and writes one layer's settings as keys of an INI section, for project files and for the
 * layer's own documentation file (same name, extension djk). ReadLayerSettings reads the keys
 * shared by all layers, then hands over to the image or vector reader. WriteLayerSettings mirrors
 * it, writing every key and reporting failure if any single write failed. Paths are stored
 * relative to the layer file's folder and resolved against it on reading. The documentation file
 * is written to a temporary file, then renamed over the old one.
 */
#include "project/LayerSettings.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>

#include <gdal.h>

#include "SymbologyKeys.h"
#include "engine/ImageLayer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/PathUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "foundation/clsINI.h"
#include "project/AddLayers.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// A whole-number key that must fit a long: a value out of range cannot be
// converted and fails the reading.
bool ReadLong(const clsINI& ini, const QString& key, int fallback, int& out) {
    // Reading as a double first lets a value such as 3e10 fail the range test instead of being
    // converted; a NaN fails the test as well.
    const double v = ini.GetValue(key, static_cast<double>(fallback));
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) {
        return false;
    }
    // The key is read again as an int only once the value is known to fit.
    out = ini.GetValue(key, fallback);
    return true;
}

// True when GDAL's dBase reader opens the file as a table.
bool OpensAsDbaseTable(const QString& path) {
    // Registering the drivers on each call lets the check work before any other GDAL use.
    GDALAllRegister();
    // The list ends with nullptr and allows only the Shapefile driver, which also opens a dBase
    // table on its own.
    const char* const drivers[] = {"ESRI Shapefile", nullptr};
    // Only the answer matters here; GDAL's own lines would reach standard error.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetH table = GDALOpenEx(QFile::encodeName(path).constData(),
                                    GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    CPLPopErrorHandler();
    // The file counts as a table only when GDAL opens it with exactly one layer.
    const bool ok = table != nullptr && GDALDatasetGetLayerCount(table) == 1;
    if (table != nullptr) {
        GDALClose(table);
    }
    return ok;
}

QString LayerFolder(const QString& layerFile) {
    return SplitPath(NormalizeSeparators(layerFile)).first;
}

// Always returns true. A DATFile entry is resolved against the layer's folder, and an empty one
// stays empty.
bool ReadImageSettings(ProjectDocument& document, const clsINI& ini, engine::ImageLayer& image,
                       LayerRecord& record, const QString& layerFile) {
    image.Transparent = ini.GetValue(QStringLiteral("Transparent"), false);
    image.TransparentColor =
        ColourFromNumber(ini.GetValue(QStringLiteral("TransparentColor"), 16777215.0));
    QString dat = ini.GetValue(QStringLiteral("DATFile"), "");
    if (!dat.isEmpty()) {
        dat = ResolvePath(LayerFolder(layerFile), dat);
    }
    // When the value raster cannot be attached, the record is made non-queryable and DBFile is not
    // read.
    if (AttachValueRaster(record, layerFile, dat)) {
        const QString db = ini.GetValue(QStringLiteral("DBFile"), "");
        if (!db.isEmpty()) {
            record.dbFile = ResolvePath(LayerFolder(layerFile), db);
            // dbOpened needs both an existing file and a successful GDAL open.
            record.dbOpened = QFileInfo(record.dbFile).isFile() && OpensAsDbaseTable(record.dbFile);
        }
    } else {
        record.queryable = false;
    }
    // Called in every case, so the document's record of the queryable raster follows the flag just
    // read.
    document.SetQueryableRaster(record, record.queryable);
    return true;
}

// Rebuilds the record's field list from the layer table, with every field visible and without
// alias. It then reads the link, the renderer, the labels and, once the legend pictures are built,
// each field's "#name" key.
bool ReadVectorSettings(ImageList& images, const clsINI& ini, engine::MapLayer& layer,
                        LayerRecord& record, const QString& layerFile, int version) {
    const QString singleLegend = ReadSingleSymbol(ini, layer, layerFile, version);
    const engine::TableDesc table = layer.TableDesc();
    record.fields.Clear();
    for (int i = 0; i < table.FieldCount(); ++i) {
        record.fields.Add(QString::fromStdString(table.FieldName(i)), QString(), true);
    }
    record.fieldCount = table.FieldCount();
    // A link needs a base, a link field and a table field; without any one of them the link is
    // turned off, but an empty LinkTable is allowed.
    if (record.linked) {
        const QString base = ini.GetValue(QStringLiteral("LinkBase"), "");
        record.linkBase = ResolvePath(LayerFolder(layerFile), base);
        record.linkField = ini.GetValue(QStringLiteral("LinkField"), "");
        record.linkTable = ini.GetValue(QStringLiteral("LinkTable"), "");
        record.linkTableField = ini.GetValue(QStringLiteral("LinkTField"), "");
        if (base.isEmpty() || record.linkField.isEmpty() || record.linkTableField.isEmpty()) {
            record.linked = false;
        }
    }
    // A failed renderer read returns at once, so the field keys and the street and number fields
    // are not read.
    if (!ReadRendererAndLabels(ini, layer, record, singleLegend, version)) {
        return false;
    }
    MakeLegendPictures(images, layer, record);
    for (int i = 0; i < table.FieldCount(); ++i) {
        const QString name = QString::fromStdString(table.FieldName(i));
        clsField* field = record.fields.Item(name);
        if (field == nullptr) {
            continue;
        }
        // A stored value starting with "+" marks the field visible, any other first character
        // hides it, and the rest is the alias. For example, "#AREA" = "-Surface" hides AREA under
        // the alias "Surface". An absent key gives "+AREA": visible, with the alias AREA.
        const QString stored = ini.GetValue(QStringLiteral("#") + name, QStringLiteral("+") + name);
        field->Visible = stored.startsWith(QLatin1Char('+'));
        field->Alias(stored.mid(1));
    }
    record.streetField = ini.GetValue(QStringLiteral("StreetField"), "");
    record.numberField = ini.GetValue(QStringLiteral("NumberField"), "");
    return true;
}

}  // namespace

// Returns false at once when the record has no engine layer. Otherwise it fills the record from
// the INI and still sets the layer's visibility even if a later read fails.
bool ReadLayerSettings(ProjectDocument& document, const clsINI& ini, LayerRecord& record,
                       const QString& layerFile, int version) {
    engine::Layer* layer = record.layer;
    if (layer == nullptr) {
        return false;
    }
    const QString id = QString::fromStdString(layer->Name);
    const bool visible = ini.GetValue(QStringLiteral("Visible"), false);
    auto* image = dynamic_cast<engine::ImageLayer*>(layer);
    auto* vector = dynamic_cast<engine::MapLayer*>(layer);
    bool ok = true;
    int kind = 0;
    // ok turns false only when Render holds a number outside the int range.
    ok = ReadLong(ini, QStringLiteral("Render"), 0, kind);
    record.labeled = ini.GetValue(QStringLiteral("Labeled"), false);
    // Image layers always use RenderImage. A vector layer saved with RenderImage falls back to a
    // single symbol and is forced to be labeled. Any other value outside 0..RenderDotDensity also
    // becomes a single symbol.
    if (image != nullptr) {
        kind = RenderImage;
    } else if (kind == RenderImage) {
        record.labeled = true;
        kind = RenderSingleSymbol;
    } else if (kind < 0 || kind > RenderDotDensity) {
        kind = RenderSingleSymbol;
    }
    record.expanded = ini.GetValue(QStringLiteral("Expanded"), false);
    record.linked = ini.GetValue(QStringLiteral("Linked"), false);
    record.locked = ini.GetValue(QStringLiteral("Locked"), false);
    // The queryable flag defaults to true for vector layers and to false for images.
    record.queryable = ini.GetValue(QStringLiteral("Consultable"), image == nullptr);
    record.visible = visible;
    // MinScale is read only when the keys read so far succeeded; -1 means the scale has no limit.
    ok = ok && ReadLong(ini, QStringLiteral("MaxScale"), -1, record.maxScale) &&
         ReadLong(ini, QStringLiteral("MinScale"), -1, record.minScale);
    record.rendererKind = kind;
    record.labelDynamic = ini.GetValue(QStringLiteral("LblDynamic"), true);
    record.id = id;
    record.displayName = ini.GetValue(QStringLiteral("Nom"), id);
    record.group = ini.GetValue(QStringLiteral("Grup"), "");
    record.file = layerFile;
    record.hotField = ini.GetValue(QStringLiteral("HotField"), "");
    const QString tag = QString::fromStdString(layer->Tag);
    // cadType comes from the second character of the engine tag, for example "25" gives 5, and a
    // tag shorter than two characters gives 0.
    record.cadType = tag.size() >= 2 ? tag.mid(1, 1).toInt() : 0;
    // The image and vector readers run only when the shared keys read cleanly.
    if (ok) {
        if (image != nullptr) {
            ok = ReadImageSettings(document, ini, *image, record, layerFile);
        } else if (vector != nullptr) {
            ok = ReadVectorSettings(document.Images(), ini, *vector, record, layerFile, version);
        }
    }
    layer->Visible = visible;
    return ok;
}

// Returns false without writing when the record has no engine layer, and also, after the shared
// keys, when the layer is neither an image nor a vector layer.
bool WriteLayerSettings(clsINI& ini, const LayerRecord& layerRecord) {
    const LayerRecord* record = &layerRecord;
    const engine::Layer* layer = record->layer;
    if (layer == nullptr) {
        return false;
    }
    bool ok = true;
    // SetValue is called before ok is tested, so every key is still written after a failure, and
    // the result is false if any write failed.
    const auto set = [&](const QString& key, const auto& value) {
        ok = ini.SetValue(key, value) && ok;
    };
    const QString folder = LayerFolder(record->file);
    set(QStringLiteral("Nom"), record->displayName);
    set(QStringLiteral("Grup"), record->group);
    set(QStringLiteral("Visible"), record->visible);
    set(QStringLiteral("Render"), record->rendererKind);
    set(QStringLiteral("Locked"), record->locked);
    set(QStringLiteral("Consultable"), record->queryable);
    set(QStringLiteral("MaxScale"), record->maxScale);
    set(QStringLiteral("MinScale"), record->minScale);
    set(QStringLiteral("Expanded"), record->expanded);
    set(QStringLiteral("HotField"), record->hotField);
    // A drawing of every entity (kind 0) keeps its key too: without it the
    // loader's default opens only the drawing's points.
    if (record->cadType != 0 || LayerFileKindOf(record->file) == LayerFileKind::Cad) {
        set(QStringLiteral("TipusCAD"), record->cadType);
    }
    // Image layers stop here and write no vector keys.
    if (const auto* image = dynamic_cast<const engine::ImageLayer*>(layer)) {
        set(QStringLiteral("Transparent"), image->Transparent);
        set(QStringLiteral("TransparentColor"), static_cast<qint64>(image->TransparentColor));
        // DATFile is written only when a value file is set, and DBFile only when the table opened.
        if (!record->valueFile.isEmpty()) {
            set(QStringLiteral("DATFile"), RelativePath(folder, record->valueFile));
        }
        if (record->dbOpened) {
            set(QStringLiteral("DBFile"), RelativePath(folder, record->dbFile));
        }
        return ok;
    }
    const auto* vector = dynamic_cast<const engine::MapLayer*>(layer);
    if (vector == nullptr) {
        return false;
    }
    // ANSIOEM records the table's code page.
    const engine::TableDesc table = vector->TableDesc();
    set(QStringLiteral("ANSIOEM"), table.CodePage());
    // WriteSymbology runs even when an earlier key failed; its result only joins ok.
    ok = WriteSymbology(ini, *vector, *record) && ok;
    set(QStringLiteral("Linked"), record->linked);
    if (record->linked) {
        set(QStringLiteral("LinkBase"), RelativePath(folder, record->linkBase));
        set(QStringLiteral("LinkTable"), record->linkTable);
        set(QStringLiteral("LinkTField"), record->linkTableField);
        set(QStringLiteral("LinkField"), record->linkField);
    }
    // Every table field gets a "#name" key, so reading restores the field list in full. A field
    // missing from the record is written as "+", meaning visible with no alias.
    for (int i = 0; i < table.FieldCount(); ++i) {
        const QString name = QString::fromStdString(table.FieldName(i));
        const clsField* field = record->fields.Item(name);
        const bool shown = field == nullptr || field->Visible;
        const QString alias = field != nullptr ? field->StoredAlias() : QString();
        set(QStringLiteral("#") + name,
            (shown ? QStringLiteral("+") : QStringLiteral("-")) + alias);
    }
    // NumberField is written only together with a non-empty StreetField.
    if (!record->streetField.isEmpty()) {
        set(QStringLiteral("StreetField"), record->streetField);
        set(QStringLiteral("NumberField"), record->numberField);
    }
    return ok;
}

// The path is kept even when it does not open, and the return value is dbOpened; an empty path is
// never opened.
bool AttachDbaseFile(LayerRecord& record, const QString& path) {
    record.dbFile = path;
    record.dbOpened = !path.isEmpty() && QFileInfo(path).isFile() && OpensAsDbaseTable(path);
    return record.dbOpened;
}

// The documentation file is the layer file with its extension changed to djk.
QString DocumentationPath(const QString& layerFile) {
    return ChangeExtension(layerFile, QStringLiteral("djk"));
}

bool WriteDocumentationFile(const LayerRecord& record, UserInteraction& ui) {
    bool ok = false;
    {
        const QString path = DocumentationPath(record.file);
        // Written beside, then moved over the old file, so no key of an
        // earlier version survives and a failed write keeps the old one.
        const QString temp = path + QStringLiteral(".new");
        // A leftover temporary file from an earlier run is removed first.
        QFile::remove(temp);
        {
            clsINI ini(temp, QStringLiteral("DATA"));
            // Writes are collected and saved by the one Flush call, whose result counts toward ok.
            ini.AutoFlush(false);
            ok = WriteLayerSettings(ini, record) && ini.Flush();
        }
        // rename() puts the new file in the old one's place in one step.
        ok = ok && std::rename(QFile::encodeName(temp).constData(),
                               QFile::encodeName(path).constData()) == 0;
        // After a successful rename nothing is left under the temporary name; after a failure this
        // removes the partial file.
        QFile::remove(temp);
    }
    if (ok) {
        ui.Ask(GetText(1441), GetText(1442), QMessageBox::Ok, QMessageBox::Information);
    } else {
        ui.Notice(GetText(1440));
    }
    return ok;
}

// Returns false only when no documentation file is found, with case ignored in the path. A file
// that fails to read still returns true, after a notice.
bool ReadDocumentationFile(ProjectDocument& document, UserInteraction& ui, LayerRecord& record,
                           const QString& layerFile) {
    const QString found = FindPathIgnoringCase(DocumentationPath(layerFile));
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
        return false;
    }
    const clsINI ini(found, QStringLiteral("DATA"));
    if (!ReadLayerSettings(document, ini, record, layerFile, ProjectFileVersion)) {
        ui.Notice(GetText(1697, layerFile));
    }
    return true;
}

}  // namespace korvalen
