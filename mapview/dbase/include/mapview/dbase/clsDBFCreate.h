#pragma once

#include <QString>

#include <string>
#include <vector>

#include "engine/FieldValue.h"

namespace korvalen {

// Field types of `clsDBFCreate::AddField`, numbered as the Windows data-access engine numbers
// them (the numbers the export's type rules speak of).
enum DbfType : int { DbfLogical = 1, DbfLong = 4, DbfDouble = 7, DbfDate = 8, DbfText = 10 };

// Writes a new dBase III table (no memo file, no index) in Windows-1252, the way the export
// of a selection fills it: the folder and name, the fields, then record after record.
//
// Records are gathered in memory and `EndData` writes the whole file at once to a new file
// beside the target, renamed over it when complete: a table that already has the name is
// replaced only by a complete new one, and a failed write leaves it as it was.
//
// Field layout: logical 'L' 1; whole number 'N' (the given width, 11 without one), real
// number 'N' with the given width and decimals (24 and 15 without them), date 'D' 8, text
// 'C' with the given width (254 without one, at most 254). A value that does not convert to
// its field's type, or does not fit its width, leaves the field blank in that record.
class clsDBFCreate {
public:
    // The folder of the table; trimmed, a trailing separator removed.
    const QString& DataBase() const { return dataBase_; }
    void setDataBase(const QString& folder);
    // The table's file name; its extension becomes "dbf".
    const QString& Table() const { return table_; }
    void setTable(const QString& name);
    QString Path() const;

    bool Exists() const;
    // Deletes the table file; false when there was none or it cannot be deleted.
    bool Delete();
    // Starts a table definition; false when `DataBase` is empty or not an existing folder.
    bool Create();
    // Adds a field; false before `Create`, after `StartData`, for a name that is empty or
    // already used (without regard to case, on its first 10 characters), for an unknown type,
    // or when the record would pass the format's 65,535 bytes. `decimals` < 0: the default.
    bool AddField(const QString& name, int dbfType, int size, int decimals = -1);
    int FieldCount() const { return static_cast<int>(fields_.size()); }

    // Fixes the fields; later calls do nothing.
    void StartData();
    // Starts a new, blank record (after `StartData`).
    void AddNew();
    // Sets a field of the new record, by name or by position in the order added (from 1). An
    // unknown field is ignored.
    void Field(const QString& name, const engine::FieldValue& value);
    void Field(int position, const engine::FieldValue& value);
    // Stores the new record.
    void Update();
    // Writes the table. False when nothing was started or the file cannot be written (then an
    // earlier file of the name is left as it was).
    bool EndData();

private:
    struct Column {
        std::string name;  // Windows-1252, at most 10 bytes
        char type = 'C';
        int kind = DbfText;
        int width = 0;
        int decimals = 0;
        int offset = 0;
    };
    void Store(const Column& column, const engine::FieldValue& value);
    void PutText(const Column& column, std::string_view text);

    QString dataBase_;
    QString table_;
    bool created_ = false;
    bool started_ = false;
    bool recordOpen_ = false;
    std::vector<Column> fields_;
    int recordLength_ = 1;
    std::uint32_t records_ = 0;
    std::string record_;
    std::string file_;  // header and stored records
};

}  // namespace korvalen
