#pragma once

#include <QString>
#include <QStringList>

namespace engine {
class Recordset;
class TableDesc;
}  // namespace engine

namespace korvalen {

class ProjectDocument;
class UserInteraction;

// The dBase field names of a layer's fields: each name cut to its first 10 characters, those
// Windows-1252 lacks written "?"; a name met before (without regard to case) ends in "_1",
// "_2", ... instead, still within 10 characters, so that every field keeps a column of its own.
QStringList DbaseFieldNames(const engine::TableDesc& fields);

// The dBase type number (`DbfType`) of an engine field type number: whole numbers, real
// numbers, dates and Booleans keep their kind, everything else becomes text.
int DbaseTypeOf(int engineFieldType);

// Writes the attributes of every record of `records`, in their order, as the dBase table
// `path`, one field per attribute field in table order. False when there is no record or no
// field, or the file cannot be written; a file already at `path` is then left as it was.
bool WriteDbase(const engine::Recordset& records, const QString& path);

enum class DbaseExport { Cancelled, Written, Failed };

// The export of selected features' attributes as the user runs it: asks for the file (filter
// text 1714, title 1715, overwrite asked by the dialog), writes it, and shows error text 1716
// when that fails. On `Written` the caller reports success (text 1717 in the status bar).
DbaseExport ExportDbase(const engine::Recordset& records, UserInteraction& ui,
                        const QString& initialPath = QString());
// The same, reporting success through the document's status message (text 1717, picture
// "info"), which the main window shows in its status bar.
DbaseExport ExportDbase(const engine::Recordset& records, ProjectDocument& document,
                        UserInteraction& ui, const QString& initialPath = QString());

}  // namespace korvalen
