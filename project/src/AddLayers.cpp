/*
 * Adds layers to a project from chosen files, dropped paths or whole folders. Each path ends in
 * AddMapLayer, which finds the file on disk, classifies it by extension, builds the engine's
 * source text, opens an ImageLayer or MapLayer and hands it to the document under a unique name.
 * AddLayerFromFile then fills the record from a documentation file or from defaults and updates
 * the active layer, the visibility and the modified state. The open dialog's filters come from a
 * single table of text ids and patterns in LayerFileFilterEntries.
 */
#include "project/AddLayers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "engine/ImageLayer.h"
#include "engine/LegendPicture.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/PathUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "project/ImageList.h"
#include "project/LayerLists.h"
#include "project/LayerSettings.h"
#include "project/LayerVisibility.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/frmCAD.h"

namespace korvalen {

namespace {

const QStringList& ImageExtensions() {
    // Entries are lowercase because LayerFileKindOf lowers the extension before looking it up.
    static const QStringList list = {
        QStringLiteral("bil"),  QStringLiteral("bip"), QStringLiteral("bmp"),
        QStringLiteral("bsq"),  QStringLiteral("tif"), QStringLiteral("tff"),
        QStringLiteral("tiff"), QStringLiteral("rlc"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("sid"), QStringLiteral("rs"),
        QStringLiteral("ras"),  QStringLiteral("sun"), QStringLiteral("svf")};
    return list;
}

// An unknown type gives an empty prefix, and DataSourceText then returns an empty source for the
// CAD file.
QString CadPrefix(int cadType) {
    switch (cadType) {
        case CadAll:
            return QStringLiteral("[CAD]");
        case CadPoints:
            return QStringLiteral("[CADPoint]");
        case CadLines:
            return QStringLiteral("[CADLine]");
        case CadAreas:
            return QStringLiteral("[CADArea]");
        case CadTexts:
            return QStringLiteral("[CADText]");
        default:
            return QString();
    }
}

// A message box with an OK button (the add-layer errors are not self-closing).
void OkBox(UserInteraction& ui, const QString& text) {
    // Critical icon with no title, answered only with OK.
    ui.Ask(text, QString(), QMessageBox::Ok, QMessageBox::Critical);
}

// The settings of a layer added without documentation file.
void FillDefaultRecord(ProjectDocument& document, LayerRecord& record, const QString& path) {
    engine::Layer* layer = record.layer;
    const QString id = record.id;
    record.expanded = false;
    record.linked = false;
    record.locked = false;
    record.visible = false;
    record.minScale = -1;
    record.maxScale = -1;
    record.id = id;
    record.displayName = id;
    record.file = path;
    record.queryable = true;
    const QString tag = layer != nullptr ? QString::fromStdString(layer->Tag) : QString();
    // The CAD type comes from the second character of the layer's tag, for example 3 when that
    // character is "3"; tags shorter than two characters or with a non-digit there give 0.
    record.cadType = tag.size() >= 2 ? tag.mid(1, 1).toInt() : 0;
    if (auto* vector = dynamic_cast<engine::MapLayer*>(layer)) {
        const engine::TableDesc table = vector->TableDesc();
        record.fieldCount = table.FieldCount();
        // Vector layers start with a single symbol and one legend row, whose picture key
        // LegendImageKey(id, 0) gives "_<id>_0", the form ImageList::RemoveLegend later removes.
        record.rendererKind = RenderSingleSymbol;
        record.legend.Add(GetText(92));
        document.Images().Add(LegendImageKey(id, 0), engine::LegendPicture(vector->Symbol));
        for (int i = 0; i < table.FieldCount(); ++i) {
            // Each table field gets an entry, in table order.
            record.fields.Add(QString::fromStdString(table.FieldName(i)), QString(), true);
        }
    } else {
        // Any layer that is not a MapLayer is set up as a raster.
        record.rendererKind = RenderImage;
        AttachValueRaster(record, path, QString());
        document.SetQueryableRaster(record, false);
    }
}

// A folder already walked (by its real path), so linked folders cannot loop.
void WalkFolder(ProjectDocument& document, UserInteraction& ui, const QString& folder,
                QSet<QString>& seen) {
    const QFileInfo info(folder);
    // The canonical path is empty for a missing folder, which ends the walk here, and links to the
    // same folder resolve to one path, so it is walked once.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || seen.contains(real)) {
        return;
    }
    seen.insert(real);
    // Entries come sorted by name ignoring case, so files are added in that order.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    QStringList folders;
    for (const QFileInfo& entry : entries) {
        // Dot-named entries are skipped even though Hidden is asked for, so only hidden entries
        // without a leading dot get through.
        if (entry.fileName().startsWith(QLatin1Char('.'))) {
            continue;
        }
        if (entry.isDir()) {
            folders << entry.filePath();
        } else {
            // Every file is tried; AddMapLayer returns null without a message for extensions it
            // does not know.
            AddLayerFromFile(document, ui, entry.filePath());
        }
    }
    // A folder's own files are added before any of its subfolders are walked.
    for (const QString& sub : folders) {
        WalkFolder(document, ui, sub, seen);
    }
}

}  // namespace

LayerFileKind LayerFileKindOf(const QString& path) {
    // For example " C:\\data\\ROADS.SHP " has its separators normalised, is trimmed and gives
    // "shp".
    const QString ext = GetExtension(NormalizeSeparators(path).trimmed()).toLower();
    if (ext == QLatin1String("shp")) {
        return LayerFileKind::Shapefile;
    }
    if (ext == QLatin1String("adf") || ext == QLatin1String("tat") || ext == QLatin1String("pat") ||
        ext == QLatin1String("rat")) {
        return LayerFileKind::Coverage;
    }
    if (ext == QLatin1String("dxf") || ext == QLatin1String("dwg") || ext == QLatin1String("dgn")) {
        return LayerFileKind::Cad;
    }
    if (ImageExtensions().contains(ext)) {
        return LayerFileKind::Image;
    }
    return LayerFileKind::None;
}

QString DataSourceText(const QString& path, int cadType) {
    const QString clean = NormalizeSeparators(path).trimmed();
    const auto [folderWithSep, name] = SplitPath(clean);
    const QString ext = GetExtension(name).toLower();
    // For example "county.pat" gives the base "county"; a name without extension is kept whole.
    const QString base = ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
    switch (LayerFileKindOf(clean)) {
        case LayerFileKind::Shapefile:
        case LayerFileKind::Image:
            return clean;
        case LayerFileKind::Coverage: {
            // .../roads/aat.adf -> [arc].../roads.aat; .../roads/county.pat ->
            // [arc].../roads.patcounty
            QString folder = folderWithSep;
            if (folder.endsWith(QLatin1Char('/'))) {
                folder.chop(1);
            }
            const QString kind = ext == QLatin1String("adf") ? QString() : ext;
            return QStringLiteral("[arc]") + folder + QLatin1Char('.') + kind + base.toLower();
        }
        case LayerFileKind::Cad: {
            const QString prefix = CadPrefix(cadType);
            // For example CadLines on "a/b.dxf" gives "[CADLine]a/b.dxf"; an unknown type gives an
            // empty source.
            return prefix.isEmpty() ? QString() : prefix + clean;
        }
        case LayerFileKind::None:
            break;
    }
    return QString();
}

QVector<FileFilterEntry> LayerFileFilterEntries() {
    struct Raw {
        int id;
        const char* shown;
        const char* patterns;
    };
    // Each row holds a text id, a suffix added to that text, and the patterns separated by
    // semicolons.
    static const Raw raw[] = {
        {78, "",
         "*.shp;aat.adf;pat.adf;nat.adf;txt.adf;*.tat;*.pat;*.rat;*.bmp;*.rs;*.ras;*.sun;*.tif;"
         "*.tff;*.tiff;*.bil;*.bip;*.bsq;*.rlc;*.jpg;*.jpeg;*.sid;*.dxf;*.dwg;*.dgn"},
        {79, "", "*.shp;aat.adf;pat.adf;nat.adf;txt.adf;*.tat;*.pat;*.rat;*.dxf;*.dwg;*.dgn"},
        {80, "",
         "*.bmp;*.rs;*.ras;*.sun;*.tif;*.tff;*.tiff;*.bil;*.bip;*.bsq;*.rlc;hdr.adf;*.jpg;*.jpeg;"
         "*.sid"},
        {70, " (*.shp)", "*.shp"},
        {71, " (*.adf,*.tat,*.pat,*.rat)", "aat.adf;pat.adf;nat.adf;txt.adf;*.tat;*.pat;*.rat"},
        {97, " (*.dxf,*.dwg,*.dgn)", "*.dxf;*.dwg;*.dgn"},
        {72, " (*.bmp,*.dib)", "*.bmp;*.dib"},
        {95, " (*.jpg,*.jpeg)", "*.jpg;*.jpeg"},
        {96, " (*.sid)", "*.sid"},
        {73, " (*.rs,*.ras,*.sun)", "*.rs;*.ras;*.sun"},
        {74, " (*.tif,*.tff,*.tiff)", "*.tif;*.tff;*.tiff"},
        {76, " (*.bil,*.bip,*.bsq)", "*.bil;*.bip;*.bsq"},
        {77, " (*.rlc)", "*.rlc"},
    };
    QVector<FileFilterEntry> entries;
    for (const Raw& r : raw) {
        entries.push_back({GetText(r.id) + QString::fromLatin1(r.shown),
                           QString::fromLatin1(r.patterns).split(QLatin1Char(';'))});
    }
    return entries;
}

QString LayerFileFilter() {
    // Qt takes the patterns from the last parentheses of each entry, separated by spaces.
    QStringList parts;
    for (const FileFilterEntry& entry : LayerFileFilterEntries()) {
        QString caption = entry.caption;
        // A caption's own pattern list is dropped and replaced by the real patterns, for example
        // "X (*.bmp,*.dib)" becomes "X (*.bmp *.dib)"; `open > 0` keeps a caption that starts with
        // " (" from being cut to nothing.
        const qsizetype open = caption.lastIndexOf(QStringLiteral(" ("));
        if (open > 0 && caption.endsWith(QLatin1Char(')'))) {
            caption.truncate(open);
        }
        parts << caption + QStringLiteral(" (") + entry.patterns.join(QLatin1Char(' ')) +
                     QLatin1Char(')');
    }
    // Qt separates the entries of a filter string with ";;".
    return parts.join(QStringLiteral(";;"));
}

QString UniqueLayerId(const engine::Layers& layers, const QString& engineName) {
    // Names are compared with Unicode case folding, as the registry finds its
    // records, so that no two layers share a record.
    QSet<QString> taken;
    for (std::size_t i = 0; i < layers.Count(); ++i) {
        taken.insert(QString::fromStdString(layers.Item(i)->Name).toCaseFolded());
    }
    // The plain name is never used and numbering starts at 1; with "roads (1)" and "ROADS (2)"
    // taken, "roads" becomes "roads (3)". The loop ends because only finitely many names are
    // taken.
    for (int n = 1;; ++n) {
        const QString candidate = engineName + QStringLiteral(" (%1)").arg(n);
        if (!taken.contains(candidate.toCaseFolded())) {
            return candidate;
        }
    }
}

int AskCadType(UserInteraction& ui) {
    frmCAD dialog;
    return frmCAD::KindOfResult(ui.Exec(dialog));
}

LayerRecord* AddMapLayer(ProjectDocument& document, UserInteraction& ui, QString& path,
                         int& cadType, bool askCadType) {
    engine::Map* map = document.Map();
    // The trimmed, normalised and absolute path is looked up on disk ignoring case; if nothing is
    // found, the notice shows the path as it was given.
    const QString full = FullPath(NormalizeSeparators(path.trimmed()));
    const QString found = full.isEmpty() ? QString() : FindPathIgnoringCase(full);
    if (found.isEmpty()) {
        ui.Notice(GetText(1600, path));
        return nullptr;
    }
    // The caller's path is replaced by the found long path, which AddLayerFromFile then uses for
    // the documentation file.
    path = LongPath(found);
    const LayerFileKind kind = LayerFileKindOf(path);
    // Unknown kinds and a document without a map return null without any message.
    if (kind == LayerFileKind::None || map == nullptr) {
        return nullptr;
    }
    // The user is asked only while the type is still CadAll and asking is allowed, so a type the
    // caller already chose is kept.
    if (kind == LayerFileKind::Cad && cadType == CadAll && askCadType) {
        cadType = AskCadType(ui);
    }
    // Any type outside CadAll to CadTexts, including one returned by the dialog, stops the add.
    if (kind == LayerFileKind::Cad && (cadType < CadAll || cadType > CadTexts)) {
        return nullptr;
    }
    const QString source = DataSourceText(path, cadType);
    const QString fileName = SplitPath(path).second;
    std::unique_ptr<engine::Layer> layer;
    if (kind == LayerFileKind::Image) {
        layer = std::make_unique<engine::ImageLayer>();
    } else {
        layer = std::make_unique<engine::MapLayer>();
    }
    // On failure the message uses text 1604 for images and 1601 for the other kinds.
    if (!layer->SetFile(source.toStdString()) || !layer->Valid()) {
        // The reader's own reason, GDAL's words among them, follows on a line of its own for
        // whoever must find out what is wrong with the file.
        QString text = GetText(kind == LayerFileKind::Image ? 1604 : 1601, fileName);
        if (!layer->OpenError().empty()) {
            text += QLatin1Char('\n') + QString::fromStdString(layer->OpenError());
        }
        OkBox(ui, text);
        return nullptr;
    }
    if (auto* vector = dynamic_cast<engine::MapLayer*>(layer.get())) {
        // The tag records the CAD type, which FillDefaultRecord reads back from the tag's second
        // character.
        SetLayerTag(*vector, kind == LayerFileKind::Cad ? cadType : CadNone);
    }
    // The layer starts hidden; AddLayerFromFile decides later whether it is drawn.
    layer->Visible = false;
    // The document takes ownership of the layer; a null record means it did not add it.
    LayerRecord* record = document.AddLayer(std::move(layer));
    if (record == nullptr) {
        return nullptr;
    }
    // The name is made unique against the map's layers and becomes both the engine name and the
    // record id.
    const QString id = UniqueLayerId(map->Layers(), QString::fromStdString(record->layer->Name));
    record->layer->Name = id.toStdString();
    record->id = id;
    return record;
}

LayerRecord* AddLayerFromFile(ProjectDocument& document, UserInteraction& ui, const QString& path) {
    QString normalised = path;
    // CadAll together with asking allowed makes every CAD file prompt for its type.
    int cadType = CadAll;
    LayerRecord* record = AddMapLayer(document, ui, normalised, cadType, true);
    if (record == nullptr) {
        return nullptr;
    }
    if (!ReadDocumentationFile(document, ui, *record, normalised)) {
        FillDefaultRecord(document, *record, normalised);
    }
    document.EnsureActiveLayer();
    document.NotifyLayerChanged(*record);
    document.SetModified(true);
    engine::Map* map = document.Map();
    // Only the first layer sets the arrow pointer, applies the view scale and emits
    // firstLayerAdded.
    if (document.Count() == 1) {
        map->SetMousePointer(static_cast<int>(engine::MousePointerRole::Arrow));
        document.ApplyScale(ViewScale(*map));
        emit document.firstLayerAdded();
    } else {
        // A documentation file may switch the layer on with a scale range
        // that excludes the current scale; it must not be drawn until the
        // scale enters its range.
        document.ApplyVisibility(*record);
    }
    return record;
}

void AddLayersDialog(ProjectDocument& document, UserInteraction& ui) {
    const QStringList files = ui.OpenFiles(GetText(1682), LayerFileFilter(), QString());
    for (const QString& file : files) {
        AddLayerFromFile(document, ui, file);
    }
}

bool IsProjectFile(const QString& path) {
    const QString ext = GetExtension(path).toLower();
    return ext == QLatin1String("pjk") || ext == QLatin1String("zjk") ||
           ext == QLatin1String("rjk");
}

void AddDroppedFiles(ProjectDocument& document, UserInteraction& ui, const QStringList& paths) {
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Anything that is not an existing file, whether a folder or a missing path, goes to
        // AddFolder, where a missing path ends at the canonical-path check.
        if (!info.exists() || info.isDir()) {
            AddFolder(document, ui, path);
            continue;
        }
        if (IsProjectFile(path)) {
            OpenProject(document, ui, path);
        } else {
            AddLayerFromFile(document, ui, path);
        }
    }
}

void AddFolder(ProjectDocument& document, UserInteraction& ui, const QString& folder) {
    // Each call starts with an empty set, so only links inside this one walk are caught.
    QSet<QString> seen;
    WalkFolder(document, ui, folder, seen);
}

}  // namespace korvalen
