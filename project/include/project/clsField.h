#pragma once

#include <QString>

#include "foundation/KeyedCollection.h"

namespace engine {
class MapLayer;
}

namespace korvalen {

struct LayerRecord;

// One attribute field of a layer as the viewer shows it: its name, the alias
// shown in its place and whether it is shown at all.
class clsField {
public:
    clsField() = default;
    clsField(const QString& name, const QString& alias, bool visible)
        : Name(name), alias_(alias), Visible(visible) {}

    QString Name;
    // An empty alias reads as the field's name, which then becomes the alias.
    QString Alias();
    // The stored alias as it is, without that rule (for writing it back).
    const QString& StoredAlias() const { return alias_; }
    void Alias(const QString& alias) { alias_ = alias; }

private:
    QString alias_;

public:
    bool Visible = true;
};

// The ordered fields of a layer, keyed by name without regard to case. Used by
// the information window, attribute tables, map tips, queries and labels.
class clsFields {
public:
    clsFields() : items_(engine::KeyCompare::Text) {}

    // Appends a field under its name; an empty name or a name already present
    // adds nothing. Always true.
    bool Add(const QString& name, const QString& alias = QString(), bool visible = true);
    // The field, or nullptr (positions count from 1).
    clsField* Item(const QString& name) { return items_.Item(name); }
    const clsField* Item(const QString& name) const { return items_.Item(name); }
    clsField* Item(int position) { return items_.Item(position); }
    const clsField* Item(int position) const { return items_.Item(position); }
    bool Exists(const QString& name) const { return items_.Exists(name); }
    // Absent fields are ignored.
    void Remove(const QString& name);
    void Remove(int position);
    int Count() const { return items_.Count(); }
    void Clear() { items_.Clear(); }

private:
    engine::KeyedCollection<clsField> items_;
};

// Brings `fields` in line with the attribute table of `layer`: fields of the
// table that are missing are appended (no alias, shown), and fields the table
// no longer has are removed. The order of the kept fields does not change.
void SyncFields(clsFields& fields, const engine::MapLayer& layer);
// The same for the record of a vector layer; false for other layers.
bool SyncFields(LayerRecord& record);

}  // namespace korvalen
