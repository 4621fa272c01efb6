#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace korvalen {

// One field descriptor of a dBase table as the reader kept it.
struct DbfField {
    QString name;
    char type = 'C';   // the dBase type letter: C, N, F, L, D, I, ...
    int width = 0;     // bytes in the record
    int decimals = 0;  // decimal places of numbers
    int offset = 0;    // byte offset inside the record (the deletion flag is byte 0)
};

// What kept a table from opening, or what the reader left out of a table that opened.
enum class DbfProblem {
    None,
    Unreadable,      // the file cannot be opened for reading
    NotATable,       // shorter than a header, or header or record length impossible
    NoFields,        // no field descriptor fits the header and the record
    FieldsDropped,   // some descriptors had no width or ran past the record: left out
    RecordsDropped,  // the header counts more records than the file holds: the whole ones read
};

// A dBase III/IV table opened read-only and read in place from a memory mapping (or from a
// copy when the file cannot be mapped). Opening checks the header against the file: the
// header and record lengths must fit, field descriptors without width or past the record end
// are left out, and a header counting more records than the file holds gives the whole
// records that are there (a cut last record is dropped). A table that cannot be read at all
// stays closed; `Problem` and `Message` tell why. Nothing here throws or reads past the file.
//
// Text is decoded from the table's code page: the .cpg file beside it, else the header's
// language driver byte, else Windows-1252.
//
// `Find` looks records up by the value of the first field (the key field), as the
// description tables of raster layers are read: the value of a cell gives its description.
class clsDBF {
public:
    clsDBF() = default;
    ~clsDBF();
    clsDBF(const clsDBF&) = delete;
    clsDBF& operator=(const clsDBF&) = delete;

    // The table's full path; `OpenDBF` without argument opens it.
    const QString& file() const { return file_; }
    void setFile(const QString& path) { file_ = path; }
    bool Opened() const { return opened_; }

    // Opens `path` (or `file` when `path` is empty). False when already open or when the file
    // is not a readable table; on success `file` becomes the path.
    bool OpenDBF(const QString& path = QString());
    void CloseDBF();

    DbfProblem Problem() const { return problem_; }
    // A sentence on the problem for logs and tests; "" when there is none.
    const QString& Message() const { return message_; }

    const std::vector<DbfField>& Fields() const { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // The name of the first field; "" when closed.
    QString KeyField() const;
    int CodePage() const { return codePage_; }

    // Whole records readable (deleted ones included).
    std::int64_t RecordCount() const { return opened_ ? records_ : 0; }
    // True when record `row` is marked deleted (or out of range).
    bool Deleted(std::int64_t row) const;
    // The text of a field without the padding ("" out of range); binary numbers in decimal.
    QString Text(std::int64_t row, int field) const;
    // The value of a numeric field, or of a text field holding a number; nullopt otherwise.
    std::optional<double> Number(std::int64_t row, int field) const;

    // The records, not deleted, whose key field equals `value`, in table order; none when the
    // table is closed.
    std::vector<std::int64_t> Find(std::int64_t value) const;

private:
    bool ReadHeader();
    void ReadFields(std::size_t headerLength);
    int ReadCodePage() const;
    const unsigned char* Cell(std::int64_t row, int field) const;
    // Records a problem; the message adds to those of the same opening.
    void Report(DbfProblem problem, const QString& message);

    QString file_;
    bool opened_ = false;
    QFile handle_;
    QByteArray copy_;  // the bytes when the file could not be mapped
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::vector<DbfField> fields_;
    std::size_t headerLength_ = 0;
    std::size_t recordLength_ = 0;
    std::int64_t records_ = 0;
    int codePage_ = 1252;
    DbfProblem problem_ = DbfProblem::None;
    QString message_;
    // Key value -> rows, built on the first `Find`.
    mutable std::optional<std::unordered_map<std::int64_t, std::vector<std::int64_t>>> index_;
};

}  // namespace korvalen
