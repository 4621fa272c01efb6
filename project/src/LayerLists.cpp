/*
 * Builds the entries for layer and field pickers and fills combo boxes or list widgets with them,
 * and also provides two naming helpers for engine layers. LayerEntries and FieldEntries each turn
 * a document or a layer record into a vector of text and number pairs, and the two Fill overloads
 * copy that vector into the widget. The public Fill functions only pair one builder with one Fill.
 * UniqueLayerName and SetLayerTag stand apart from the lists and work on the engine map and its
 * layers.
 */
#include "project/LayerLists.h"

#include <QComboBox>
#include <QListWidget>
#include <QSet>

#include <algorithm>

#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/FormUtils.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// One picker row: the shown text and the number stored with it, which is a map layer index or a
// table field index.
struct ListEntry {
    QString text;
    int data = 0;
};

// Only vector layers are listed, so records whose layer is not a MapLayer, or that have no record,
// are skipped; a shapeType of 0 accepts every shape.
std::vector<ListEntry> LayerEntries(const ProjectDocument& document, bool visibleOnly,
                                    int shapeType) {
    std::vector<ListEntry> entries;
    const engine::Map* map = document.Map();
    for (int position = 0; position < document.Count(); ++position) {
        const LayerRecord* record = document.At(position);
        const auto* vector =
            record != nullptr ? dynamic_cast<const engine::MapLayer*>(record->layer) : nullptr;
        if (vector == nullptr || (shapeType != 0 && vector->ShapeType() != shapeType) ||
            (visibleOnly && !record->visible)) {
            continue;
        }
        // The stored number is the layer's index in the map's layer collection, found by name.
        // Without a map, or when the name is not found there, the document position is used
        // instead.
        const auto index = map != nullptr ? map->Layers().IndexOf(vector->Name)
                                          : std::optional<std::size_t>(position);
        entries.push_back({record->displayName, static_cast<int>(index.value_or(position))});
    }
    return entries;
}

// Only Long and Double fields count as numeric for numericOnly.
bool IsNumeric(int type) {
    return type == static_cast<int>(engine::FieldType::Long) ||
           type == static_cast<int>(engine::FieldType::Double);
}

// Lists the layer's table fields in table order, each paired with its table index, and returns an
// empty list for a layer that is not a vector layer.
std::vector<ListEntry> FieldEntries(const LayerRecord& record, bool numericOnly, bool visibleOnly) {
    std::vector<ListEntry> entries;
    const auto* vector = dynamic_cast<const engine::MapLayer*>(record.layer);
    if (vector == nullptr) {
        return entries;
    }
    const engine::TableDesc table = vector->TableDesc();
    for (int index = 0; index < table.FieldCount(); ++index) {
        if (numericOnly && !IsNumeric(table.FieldType(index))) {
            continue;
        }
        const QString name = QString::fromStdString(table.FieldName(index));
        // A field with no entry in the record's field list is always listed under its table name,
        // even when visibleOnly is set.
        const clsField* field = record.fields.Item(name);
        if (visibleOnly && field != nullptr && !field->Visible) {
            continue;
        }
        // A non-empty stored alias replaces the table name in the text, but the stored number
        // stays the table index, so callers map the choice back to the table field.
        const bool aliased = field != nullptr && !field->StoredAlias().isEmpty();
        entries.push_back({aliased ? field->StoredAlias() : name, index});
    }
    return entries;
}

// The widget is cleared first, so filling again replaces the rows instead of adding to them.
void Fill(QComboBox* list, const std::vector<ListEntry>& entries) {
    list->clear();
    for (const ListEntry& entry : entries) {
        list->addItem(entry.text, entry.data);
    }
    FitDropDownWidth(list);
}

void Fill(QListWidget* list, const std::vector<ListEntry>& entries) {
    list->clear();
    for (const ListEntry& entry : entries) {
        // Passing the list as parent puts the item into the widget, which then owns it; the number
        // goes in Qt::UserRole.
        auto* item = new QListWidgetItem(entry.text, list);
        item->setData(Qt::UserRole, entry.data);
    }
}

}  // namespace

void FillLayerList(QComboBox* list, const ProjectDocument& document, bool visibleOnly,
                   int shapeType) {
    Fill(list, LayerEntries(document, visibleOnly, shapeType));
}

void FillLayerList(QListWidget* list, const ProjectDocument& document, bool visibleOnly,
                   int shapeType) {
    Fill(list, LayerEntries(document, visibleOnly, shapeType));
}

void FillFieldList(QComboBox* list, const LayerRecord& layer, bool numericOnly, bool visibleOnly) {
    Fill(list, FieldEntries(layer, numericOnly, visibleOnly));
}

void FillFieldList(QListWidget* list, const LayerRecord& layer, bool numericOnly,
                   bool visibleOnly) {
    Fill(list, FieldEntries(layer, numericOnly, visibleOnly));
}

// Compares names case-folded, so "Roads" is taken when the map holds "roads". In that case the
// result is "Roads (1)", or "Roads (2)" if "Roads (1)" is taken too.
QString UniqueLayerName(const QString& name, const engine::Map& map) {
    QSet<QString> taken;
    const engine::Layers& layers = map.Layers();
    for (std::size_t i = 0; i < layers.Count(); ++i) {
        taken.insert(QString::fromStdString(layers.Item(i)->Name).toCaseFolded());
    }
    if (!taken.contains(name.toCaseFolded())) {
        return name;
    }
    // The loop always ends because the taken set is finite and each n gives a new candidate.
    for (int n = 1;; ++n) {
        const QString candidate = name + QStringLiteral(" (%1)").arg(n);
        if (!taken.contains(candidate.toCaseFolded())) {
            return candidate;
        }
    }
}

void SetLayerTag(engine::MapLayer& layer, int n) {
    // The shape type minus 21 is clamped to 0..3 and written as the first digit, followed by n.
    // For example, shape type 23 with n = 5 gives "25", and any shape type below 21 gives a
    // leading "0".
    const int shape = std::clamp(layer.ShapeType() - 21, 0, 3);
    layer.Tag = std::to_string(shape) + std::to_string(n);
}

}  // namespace korvalen
