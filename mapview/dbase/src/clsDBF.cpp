/*
 * Reads a dBase table for lookups. OpenDBF maps the file, or reads it whole when it cannot.
 * ReadHeader checks the header, picks the code page and parses the field descriptors. The cell
 * accessors then compute each value's address from header length, record length and field offset.
 * Text is decoded with the code page from a .cpg file beside the table, else from the header's
 * language byte, else as Windows-1252. Find builds a hash index on the first field on its first
 * call and keeps it until CloseDBF. Report keeps the latest problem kind and collects the
 * messages.
 */
#include "mapview/dbase/clsDBF.h"

#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <limits>

#include "DbfCodePage.h"

namespace korvalen {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kDescriptorEnd = 0x0D;

unsigned ReadU16(const unsigned char* p) {
    return p[0] | (static_cast<unsigned>(p[1]) << 8);
}

std::uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The bytes without the padding dBase puts around values (blanks, and the zero bytes some
// writers leave).
QByteArrayView Trimmed(const unsigned char* bytes, std::size_t length) {
    std::size_t first = 0;
    // Leading and trailing blanks or zero bytes are dropped, and an all-padding cell gives an
    // empty view.
    while (first < length && (bytes[first] == ' ' || bytes[first] == 0)) {
        ++first;
    }
    while (length > first && (bytes[length - 1] == ' ' || bytes[length - 1] == 0)) {
        --length;
    }
    return QByteArrayView(bytes + first, static_cast<qsizetype>(length - first));
}

// A number written as text ("  12.50", "-3", "1.5E+20"); nullopt for blanks, "*****" and the
// like. Only plain ASCII goes to strtod, so no locale decides the decimal point.
std::optional<double> ParseNumber(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 64) {
        return std::nullopt;
    }
    char buffer[65];
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(text.size()));
    buffer[text.size()] = '\0';
    // Anything but digits, signs, point and exponent is rejected, so "*****", "NaN" or "inf" are
    // refused before strtod sees them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (std::strchr("0123456789+-.eE", buffer[i]) == nullptr) {
            return std::nullopt;
        }
    }
    char* end = nullptr;
    const double value = std::strtod(buffer, &end);
    // strtod must consume the whole text: "1.2.3" stops at the second point and is refused.
    if (end != buffer + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The binary number kinds of later dBase and FoxPro versions.
std::optional<double> BinaryNumber(char type, const unsigned char* p, int width) {
    if ((type == 'I' || type == '+') && width == 4) {
        auto bits = ReadU32(p);
        if (type == '+') {
            bits ^= 0x80000000u;  // autoincrement values are stored with the sign bit flipped
        }
        // For example, a '+' value stored as 0x80000005 flips to 5, and 0x7FFFFFFF flips to -1.
        return static_cast<double>(static_cast<std::int32_t>(bits));
    }
    if (type == 'O' && width == 8) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, p, 8);
        // Stored so that byte order sorts: positive values have the sign bit set.
        bits = (bits & (std::uint64_t{1} << 63)) != 0 ? bits & ~(std::uint64_t{1} << 63) : ~bits;
        double value = 0;
        std::memcpy(&value, &bits, 8);
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    return std::nullopt;
}

// Only these type and width pairs are decoded as binary; a field of another width is read as text.
bool IsBinaryNumber(const DbfField& field) {
    return ((field.type == 'I' || field.type == '+') && field.width == 4) ||
           (field.type == 'O' && field.width == 8);
}

}  // namespace

clsDBF::~clsDBF() {
    CloseDBF();
}

bool clsDBF::OpenDBF(const QString& path) {
    // A second open without CloseDBF fails and leaves the earlier problem report unchanged.
    if (opened_) {
        return false;
    }
    // An empty path reopens the file of the last successful open, since CloseDBF keeps `file_`.
    const QString target = path.isEmpty() ? file_ : path;
    problem_ = DbfProblem::None;
    message_.clear();
    if (target.isEmpty()) {
        Report(DbfProblem::Unreadable, QStringLiteral("No file was named."));
        return false;
    }
    handle_.setFileName(target);
    if (!QFileInfo(target).isFile() || !handle_.open(QIODevice::ReadOnly)) {
        Report(DbfProblem::Unreadable,
               QStringLiteral("%1 cannot be opened for reading.").arg(target));
        return false;
    }
    const qint64 size = handle_.size();
    // An empty file cannot be mapped. In that case, and when mapping fails, the bytes are copied
    // into `copy_` and `data_` points into the copy.
    uchar* mapped = size > 0 ? handle_.map(0, size) : nullptr;
    if (mapped != nullptr) {
        data_ = mapped;
        size_ = static_cast<std::size_t>(size);
    } else {
        copy_ = handle_.readAll();
        data_ = reinterpret_cast<const unsigned char*>(copy_.constData());
        size_ = static_cast<std::size_t>(copy_.size());
    }
    if (!ReadHeader()) {
        // CloseDBF clears fields and data but not `problem_` or `message_`, so the reason for the
        // failure stays readable.
        CloseDBF();
        return false;
    }
    opened_ = true;
    file_ = target;
    return true;
}

void clsDBF::CloseDBF() {
    if (handle_.isOpen()) {
        handle_.close();  // releases the mapping
    }
    copy_.clear();
    data_ = nullptr;
    size_ = 0;
    fields_.clear();
    records_ = 0;
    index_.reset();
    opened_ = false;
}

bool clsDBF::ReadHeader() {
    // A table needs more than the 32-byte header. Likewise, the header length must exceed 32 and
    // fit in the file.
    if (size_ < kHeaderSize + 1) {
        Report(DbfProblem::NotATable,
               QStringLiteral("The file holds %1 bytes, fewer than a dBase header.").arg(size_));
        return false;
    }
    const std::size_t headerLength = ReadU16(data_ + 8);
    recordLength_ = ReadU16(data_ + 10);
    if (headerLength < kHeaderSize + 1 || headerLength > size_) {
        Report(DbfProblem::NotATable,
               QStringLiteral("The header length %1 does not fit a file of %2 bytes.")
                   .arg(headerLength)
                   .arg(size_));
        return false;
    }
    // A record needs its deletion flag plus at least one byte of field.
    if (recordLength_ < 2) {
        Report(
            DbfProblem::NotATable,
            QStringLiteral("The record length %1 leaves no room for a field.").arg(recordLength_));
        return false;
    }
    headerLength_ = headerLength;
    // The code page is read before the descriptors because field names are decoded with it.
    codePage_ = ReadCodePage();
    ReadFields(headerLength);
    if (fields_.empty()) {
        Report(DbfProblem::NoFields, QStringLiteral("No field descriptor fits the table."));
        return false;
    }
    const std::uint32_t counted = ReadU32(data_ + 4);
    // Example: a 1000-byte file with a 97-byte header and 30-byte records holds 30 whole records.
    // A header count of 50 is cut to 30 and reported.
    const std::size_t whole = (size_ - headerLength_) / recordLength_;
    records_ = static_cast<std::int64_t>(counted);
    if (counted > whole) {
        records_ = static_cast<std::int64_t>(whole);
        Report(DbfProblem::RecordsDropped,
               QStringLiteral("The header counts %1 records; the file holds %2 whole ones.")
                   .arg(counted)
                   .arg(whole));
    }
    return true;
}

void clsDBF::ReadFields(std::size_t headerLength) {
    int offset = 1;  // byte 0 of a record is the deletion flag
    bool dropped = false;
    // Descriptors are 32 bytes each, starting at byte 32. One that would run past the header
    // length is not read.
    for (std::size_t at = kHeaderSize; at + kDescriptorSize <= headerLength;
         at += kDescriptorSize) {
        const unsigned char* d = data_ + at;
        if (d[0] == kDescriptorEnd) {
            break;
        }
        DbfField field;
        field.name = dbase::DecodeCodePage(
            Trimmed(d, strnlen(reinterpret_cast<const char*>(d), 11)), codePage_);
        field.type = static_cast<char>(d[11]);
        field.width = d[16];
        field.decimals = d[17];
        if (field.type == 'C') {
            // Text fields past 255 bytes keep the high byte of the width in the decimals.
            field.width += 256 * field.decimals;
            // Example: a width byte of 44 with a decimals byte of 1 gives 300 bytes, and the
            // decimals then read as 0.
            field.decimals = 0;
        }
        field.offset = offset;
        if (field.width == 0 ||
            static_cast<std::size_t>(offset) + static_cast<std::size_t>(field.width) >
                recordLength_) {
            dropped = true;
            if (field.width == 0) {
                // A zero-width descriptor is skipped without moving the offset, so later fields
                // keep their places.
                continue;
            }
            break;  // every later field would lie past the record too
        }
        offset += field.width;
        fields_.push_back(std::move(field));
    }
    if (dropped && !fields_.empty()) {
        Report(DbfProblem::FieldsDropped,
               QStringLiteral("Field descriptors without width or past the record length of %1 "
                              "bytes were left out.")
                   .arg(recordLength_));
    }
}

int clsDBF::ReadCodePage() const {
    const QFileInfo info(handle_.fileName());
    // The .cpg file shares the table's complete base name, so "roads.v2.dbf" looks for
    // "roads.v2.cpg", then "roads.v2.CPG". Only its first 256 bytes are read, and a text naming no
    // code page falls through to the header byte.
    for (const QString& suffix : {QStringLiteral(".cpg"), QStringLiteral(".CPG")}) {
        QFile cpg(info.path() + QLatin1Char('/') + info.completeBaseName() + suffix);
        if (cpg.open(QIODevice::ReadOnly)) {
            const int codePage = dbase::CodePageFromCpg(cpg.read(256));
            if (codePage != 0) {
                return codePage;
            }
        }
    }
    const int codePage = dbase::CodePageFromLanguageByte(data_[29]);
    return codePage != 0 ? codePage : 1252;
}

QString clsDBF::KeyField() const {
    // ReadHeader refuses a table without fields, so an opened table always has a first field.
    return opened_ ? fields_.front().name : QString();
}

const unsigned char* clsDBF::Cell(std::int64_t row, int field) const {
    // Out-of-range rows or fields and a closed table give null, which each reader below checks
    // first.
    if (!opened_ || row < 0 || row >= records_ || field < 0 || field >= FieldCount()) {
        return nullptr;
    }
    // Example: with a 97-byte header and 30-byte records, row 2 at field offset 11 starts at 97 +
    // 60 + 11 = 168.
    return data_ + headerLength_ + static_cast<std::size_t>(row) * recordLength_ +
           static_cast<std::size_t>(fields_[static_cast<std::size_t>(field)].offset);
}

bool clsDBF::Deleted(std::int64_t row) const {
    const unsigned char* cell = Cell(row, 0);
    // The first field's offset is always 1, because offsets start there and skipped descriptors do
    // not move it. This therefore reads the record's flag byte, where '*' marks a deleted record.
    // A row out of range counts as deleted.
    return cell == nullptr || cell[-fields_.front().offset] == '*';
}

QString clsDBF::Text(std::int64_t row, int field) const {
    const unsigned char* cell = Cell(row, field);
    if (cell == nullptr) {
        return QString();
    }
    const DbfField& f = fields_[static_cast<std::size_t>(field)];
    if (IsBinaryNumber(f)) {
        const auto value = BinaryNumber(f.type, cell, f.width);
        return value ? QString::number(*value, 'g', 17) : QString();
    }
    return dbase::DecodeCodePage(Trimmed(cell, static_cast<std::size_t>(f.width)), codePage_);
}

std::optional<double> clsDBF::Number(std::int64_t row, int field) const {
    const unsigned char* cell = Cell(row, field);
    if (cell == nullptr) {
        return std::nullopt;
    }
    const DbfField& f = fields_[static_cast<std::size_t>(field)];
    if (IsBinaryNumber(f)) {
        return BinaryNumber(f.type, cell, f.width);
    }
    return ParseNumber(Trimmed(cell, static_cast<std::size_t>(f.width)));
}

std::vector<std::int64_t> clsDBF::Find(std::int64_t value) const {
    if (!opened_) {
        return {};
    }
    if (!index_) {
        // One pass over the key column, so that a cell under the cursor costs a hash lookup.
        constexpr double kLimit = 9.2e18;
        index_.emplace();
        for (std::int64_t row = 0; row < records_; ++row) {
            const auto key = Number(row, 0);
            // Deleted rows, blank or non-numeric keys, fractions and magnitudes beyond 9.2e18 are
            // left out; the limit keeps the cast to int64 in range. Rows under one key stay in
            // file order, so key 12.0 in rows 3 and 7 gives {3, 7}.
            if (Deleted(row) || !key || std::abs(*key) > kLimit || std::trunc(*key) != *key) {
                continue;
            }
            (*index_)[static_cast<std::int64_t>(*key)].push_back(row);
        }
    }
    const auto found = index_->find(value);
    return found != index_->end() ? found->second : std::vector<std::int64_t>{};
}

void clsDBF::Report(DbfProblem problem, const QString& message) {
    problem_ = problem;
    // `problem_` keeps only the latest kind, while messages are joined with a blank.
    message_ = message_.isEmpty() ? message : message_ + QLatin1Char(' ') + message;
}

}  // namespace korvalen
