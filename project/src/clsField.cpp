/*
 * Keeps a layer's list of field entries in step with the fields of its table. clsFields wraps a
 * keyed list whose positions start at 1. SyncFields adds an entry for each table field not yet
 * listed and removes entries whose names the table no longer has.
 */
#include "project/clsField.h"

#include "engine/MapLayer.h"
#include "project/LayerRecord.h"

namespace korvalen {

QString clsField::Alias() {
    // An empty alias falls back to the field name and is stored, so later calls answer the same
    // text.
    if (alias_.isEmpty()) {
        alias_ = Name;
    }
    return alias_;
}

bool clsFields::Add(const QString& name, const QString& alias, bool visible) {
    // Empty names are skipped, yet the answer is still true.
    if (!name.isEmpty()) {
        items_.Add(clsField(name, alias, visible), name);
    }
    return true;
}

void clsFields::Remove(const QString& name) {
    const int position = items_.IndexOf(name);
    // Only positive positions are removed, because list positions start at 1.
    if (position > 0) {
        items_.Remove(position);
    }
}

void clsFields::Remove(int position) {
    if (position >= 1 && position <= items_.Count()) {
        items_.Remove(position);
    }
}

void SyncFields(clsFields& fields, const engine::MapLayer& layer) {
    const engine::TableDesc table = layer.TableDesc();
    QStringList names;
    for (int i = 0; i < table.FieldCount(); ++i) {
        names << QString::fromStdString(table.FieldName(i));
    }
    for (const QString& name : names) {
        if (!fields.Exists(name)) {
            fields.Add(name, QString(), true);
        }
    }
    // Walks from last to first, so a removal does not shift the positions still to visit.
    for (int i = fields.Count(); i >= 1; --i) {
        const clsField* field = fields.Item(i);
        // Names match without regard to case.
        if (field != nullptr && !names.contains(field->Name, Qt::CaseInsensitive)) {
            fields.Remove(i);
        }
    }
}

bool SyncFields(LayerRecord& record) {
    // False when the record's layer is not a MapLayer.
    const auto* layer = dynamic_cast<const engine::MapLayer*>(record.layer);
    if (layer == nullptr) {
        return false;
    }
    SyncFields(record.fields, *layer);
    return true;
}

}  // namespace korvalen
