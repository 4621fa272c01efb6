#include "project/AddLayers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>

#include "engine/ImageLayer.h"
#include "engine/LegendPicture.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/PathUtils.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "project/ImageList.h"
#include "project/LayerCommands.h"
#include "project/LayerRegistry.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/ProjectHooks.h"
#include "project/frmCAD.h"

namespace korvalen {

namespace {

const QStringList& ImageExtensions() {
    static const QStringList list = {
        QStringLiteral("bil"),  QStringLiteral("bip"), QStringLiteral("bmp"),
        QStringLiteral("bsq"),  QStringLiteral("tif"), QStringLiteral("tff"),
        QStringLiteral("tiff"), QStringLiteral("rlc"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("sid"), QStringLiteral("rs"),
        QStringLiteral("ras"),  QStringLiteral("sun"), QStringLiteral("svf")};
    return list;
}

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
void OkBox(const QString& text) {
    Ask(text, QString(), QMessageBox::Ok, QMessageBox::Critical);
}

// The record of a layer added without documentation file.
void CreateDefaultRecord(const QString& id, const QString& path) {
    LayerRegistry& registry = Registry();
    engine::Layer* layer = registry.MapLayerOf(id);
    const int n = registry.Append();
    LayerRecord& record = *registry.Record(n);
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
    record.cadType = tag.size() >= 2 ? tag.mid(1, 1).toInt() : 0;
    if (auto* vector = dynamic_cast<engine::MapLayer*>(layer)) {
        const engine::TableDesc table = vector->TableDesc();
        record.fieldCount = table.FieldCount();
        record.rendererKind = RenderSingleSymbol;
        record.legend.Add(GetText(92));
        ilsGestor().Add(LegendImageKey(id, 0), engine::LegendPicture(vector->Symbol));
        for (int i = 0; i < table.FieldCount(); ++i) {
            record.fields.Add(QString::fromStdString(table.FieldName(i)), QString(), true);
        }
    } else {
        record.rendererKind = RenderImage;
        AttachValueRaster(record, path, QString());
        registry.SetQueryableRaster(n, false);
    }
}

// A folder already walked (by its real path), so linked folders cannot loop.
void WalkFolder(const QString& folder, QSet<QString>& seen) {
    const QFileInfo info(folder);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || seen.contains(real)) {
        return;
    }
    seen.insert(real);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    QStringList folders;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.'))) {
            continue;
        }
        if (entry.isDir()) {
            folders << entry.filePath();
        } else {
            AddLayerFromFile(entry.filePath());
        }
    }
    for (const QString& sub : folders) {
        WalkFolder(sub, seen);
    }
}

}  // namespace

LayerFileKind LayerFileKindOf(const QString& path) {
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
        const qsizetype open = caption.lastIndexOf(QStringLiteral(" ("));
        if (open > 0 && caption.endsWith(QLatin1Char(')'))) {
            caption.truncate(open);
        }
        parts << caption + QStringLiteral(" (") + entry.patterns.join(QLatin1Char(' ')) +
                     QLatin1Char(')');
    }
    return parts.join(QStringLiteral(";;"));
}

QString UniqueLayerId(const engine::Layers& layers, const QString& engineName) {
    // Names are compared with Unicode case folding, as the registry finds its
    // records, so that no two layers share a record.
    QSet<QString> taken;
    for (std::size_t i = 0; i < layers.Count(); ++i) {
        taken.insert(QString::fromStdString(layers.Item(i)->Name).toCaseFolded());
    }
    for (int n = 1;; ++n) {
        const QString candidate = engineName + QStringLiteral(" (%1)").arg(n);
        if (!taken.contains(candidate.toCaseFolded())) {
            return candidate;
        }
    }
}

int AskCadType(QWidget* owner) {
    if (Hooks().ChooseCadType) {
        return Hooks().ChooseCadType();
    }
    frmCAD dialog(owner);
    dialog.exec();
    return dialog.Choice();
}

QString AddMapLayer(QString& path, int& cadType, bool askCadType) {
    engine::Map* map = Registry().Map();
    const QString full = FullPath(NormalizeSeparators(path.trimmed()));
    const QString found = full.isEmpty() ? QString() : FindPathIgnoringCase(full);
    if (found.isEmpty()) {
        Notify(GetText(1600, path));
        return QString();
    }
    path = LongPath(found);
    const LayerFileKind kind = LayerFileKindOf(path);
    if (kind == LayerFileKind::None || map == nullptr) {
        return QString();
    }
    if (kind == LayerFileKind::Cad && cadType == CadAll && askCadType) {
        cadType = AskCadType(nullptr);
    }
    if (kind == LayerFileKind::Cad && (cadType < CadAll || cadType > CadTexts)) {
        return QString();
    }
    const QString source = DataSourceText(path, cadType);
    const QString fileName = SplitPath(path).second;
    std::unique_ptr<engine::Layer> layer;
    if (kind == LayerFileKind::Image) {
        layer = std::make_unique<engine::ImageLayer>();
    } else {
        layer = std::make_unique<engine::MapLayer>();
    }
    if (!layer->SetFile(source.toStdString()) || !layer->Valid()) {
        OkBox(GetText(kind == LayerFileKind::Image ? 1604 : 1601, fileName));
        return QString();
    }
    if (auto* vector = dynamic_cast<engine::MapLayer*>(layer.get())) {
        const int shape = std::clamp(vector->ShapeType() - 21, 0, 3);
        const int digit = kind == LayerFileKind::Cad ? cadType : CadNone;
        vector->Tag = QString::number(shape).toStdString() + QString::number(digit).toStdString();
    }
    engine::Layer* added = layer.get();
    if (!map->Layers().Add(std::move(layer))) {
        return QString();
    }
    added->Visible = false;
    const QString id = UniqueLayerId(map->Layers(), QString::fromStdString(added->Name));
    added->Name = id.toStdString();
    return id;
}

QString AddMapLayer(QString& path, int& cadType) {
    return AddMapLayer(path, cadType, true);
}

QString AddLayerFromFile(const QString& path) {
    QString normalised = path;
    int cadType = CadAll;
    const QString id = AddMapLayer(normalised, cadType, true);
    if (id.isEmpty()) {
        return QString();
    }
    if (!ReadDocumentationFile(id, normalised)) {
        CreateDefaultRecord(id, normalised);
    }
    LayerRegistry& registry = Registry();
    registry.Rebuild();
    MarkModified();
    if (registry.MapLayerCount() == 1) {
        if (Hooks().EnableLayerCommands) {
            Hooks().EnableLayerCommands(true);
        }
        if (Hooks().SelectPointerTool) {
            Hooks().SelectPointerTool();
        }
        registry.Map()->SetMousePointer(static_cast<int>(engine::MousePointerRole::Arrow));
        if (Hooks().UpdateScale) {
            Hooks().UpdateScale();
        } else {
            ApplyScaleVisibility();
        }
    } else {
        // A documentation file may switch the layer on with a scale range
        // that excludes the current scale; it must not be drawn until the
        // scale enters its range.
        const LayerRecord* record = registry.Find(id);
        engine::Layer* layer = registry.MapLayerOf(id);
        if (record != nullptr && layer != nullptr) {
            layer->Visible = LayerRegistry::VisibleAtScale(*record, Session().CurrentScale);
        }
    }
    return id;
}

void AddLayersDialog(QWidget* owner) {
    QStringList files;
    if (Hooks().ChooseLayerFiles) {
        files = Hooks().ChooseLayerFiles();
    } else {
        files = QFileDialog::getOpenFileNames(owner, GetText(1682), QString(), LayerFileFilter());
    }
    for (const QString& file : files) {
        AddLayerFromFile(file);
    }
}

bool IsProjectFile(const QString& path) {
    const QString ext = GetExtension(path).toLower();
    return ext == QLatin1String("pjk") || ext == QLatin1String("zjk") ||
           ext == QLatin1String("rjk");
}

void AddDroppedFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists() || info.isDir()) {
            AddFolder(path);
            continue;
        }
        if (IsProjectFile(path)) {
            OpenProject(path);
        } else {
            AddLayerFromFile(path);
        }
    }
}

void AddFolder(const QString& folder) {
    QSet<QString> seen;
    WalkFolder(folder, seen);
}

}  // namespace korvalen
