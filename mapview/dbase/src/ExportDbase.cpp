/*
 * Exports a recordset as a dBase table. The user picks a file, and unique stored field names and
 * dBase types are derived from the recordset's table description. clsDBFCreate is then fed in its
 * required order: folder and name, Create, AddField per field, StartData, then AddNew, Field and
 * Update per record, and EndData. A failure at any step returns false at once, and the dialog
 * wrappers turn the outcome into a notice and a result code.
 */
#include "mapview/dbase/ExportDbase.h"

#include <QFileInfo>

#include "engine/FieldValue.h"
#include "engine/Recordset.h"
#include "engine/TableDesc.h"
#include "engine/Windows1252.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "mapview/dbase/clsDBFCreate.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

constexpr int kNameLength = 10;
constexpr int kWideWholeNumber = 18;

// Case is ignored because clsDBFCreate::AddField also rejects names that differ only in case.
bool Taken(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

// The name as the table stores it: characters Windows-1252 lacks become "?", so that names
// told apart here stay apart in the file.
QString StoredName(const std::string& utf8) {
    QString name;
    for (const char32_t c : QString::fromStdString(utf8).toUcs4()) {
        name.append(engine::ToWindows1252(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?"));
    }
    return name;
}

}  // namespace

QStringList DbaseFieldNames(const engine::TableDesc& fields) {
    QStringList names;
    for (int i = 0; i < fields.FieldCount(); ++i) {
        const QString full = StoredName(fields.FieldName(i));
        // Names are cut to the format's 10 characters, and an empty one becomes "FIELD".
        QString name = full.left(kNameLength);
        if (name.isEmpty()) {
            name = QStringLiteral("FIELD");
        }
        // On a clash a suffix replaces the end of the name. If "POPULATION" is taken,
        // "POPULATION2" becomes "POPULATI_1", then "POPULATI_2" and so on until one is free.
        for (int n = 1; Taken(names, name); ++n) {
            const QString suffix = QLatin1Char('_') + QString::number(n);
            name = (full.isEmpty() ? QStringLiteral("FIELD") : full)
                       .left(kNameLength - suffix.size()) +
                   suffix;
        }
        names.append(name);
    }
    return names;
}

int DbaseTypeOf(int engineFieldType) {
    switch (static_cast<engine::FieldType>(engineFieldType)) {
        case engine::FieldType::Long:
            return DbfLong;
        case engine::FieldType::Double:
            return DbfDouble;
        case engine::FieldType::Date:
            return DbfDate;
        case engine::FieldType::Boolean:
            return DbfLogical;
        default:
            // Any other engine type is written as text.
            return DbfText;
    }
}

bool WriteDbase(const engine::Recordset& records, const QString& path) {
    // An empty recordset gives no file at all.
    if (records.Count() <= 0) {
        return false;
    }
    const QFileInfo target(path);
    clsDBFCreate table;
    table.setDataBase(target.absolutePath());
    table.setTable(target.fileName());
    if (!table.Create()) {
        return false;
    }
    const engine::TableDesc fields = records.TableDesc();
    const QStringList names = DbaseFieldNames(fields);
    // A dBase table holds at least one field.
    if (fields.FieldCount() == 0) {
        return false;
    }
    for (int i = 0; i < fields.FieldCount(); ++i) {
        const int type = DbaseTypeOf(fields.FieldType(i));
        int size = fields.FieldLength(i);
        if (type == DbfLong && size <= 0) {
            // Sources without widths may hold 64-bit whole numbers; 18 digits is the widest
            // whole-number field GDAL still reads as one.
            size = kWideWholeNumber;
        }
        if (!table.AddField(names[i], type, size, fields.FieldPrecision(i))) {
            return false;
        }
    }
    table.StartData();
    // `records` is const, and moving the cursor needs a Recordset that is not, hence the local
    // one.
    engine::Recordset walk = records;
    for (walk.MoveFirst(); !walk.Eof(); walk.MoveNext()) {
        table.AddNew();
        for (int i = 0; i < fields.FieldCount(); ++i) {
            // clsDBFCreate counts positions from 1. `names[i]`, the added fields and `Value(i)`
            // all follow the table description's order.
            table.Field(i + 1, walk.Value(i));
        }
        table.Update();
    }
    return table.EndData();
}

DbaseExport ExportDbase(const engine::Recordset& records, UserInteraction& ui,
                        const QString& initialPath) {
    // Stored filters read "caption (*.x)|*.x"; the dialog takes the caption part.
    const QString filter = GetText(1714) + QStringLiteral(" (*.dbf)");
    const QString path = ui.SaveFile(GetText(1715), filter, initialPath, QStringLiteral("dbf"));
    // An empty path means the dialog was dismissed, and nothing is written.
    if (path.isEmpty()) {
        return DbaseExport::Cancelled;
    }
    if (!WriteDbase(records, path)) {
        ui.Notice(GetText(1716));
        return DbaseExport::Failed;
    }
    return DbaseExport::Written;
}

DbaseExport ExportDbase(const engine::Recordset& records, ProjectDocument& document,
                        UserInteraction& ui, const QString& initialPath) {
    const DbaseExport result = ExportDbase(records, ui, initialPath);
    if (result == DbaseExport::Written) {
        // The status message is sent only for a written file, not for a cancelled or failed
        // export.
        emit document.statusMessage(GetText(1717), QStringLiteral("info"));
    }
    return result;
}

}  // namespace korvalen
