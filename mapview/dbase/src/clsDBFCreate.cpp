/*
 * Builds a dBase III table in memory and writes it in one go. Create checks the folder and resets
 * all state. AddField fixes each column's type letter, width and offset, and StartData writes the
 * header and descriptors into `file_`. Each AddNew, Field and Update cycle then appends one
 * fixed-width record. EndData patches the record count into the header, appends the end-of-file
 * byte and hands the bytes to WriteFileAtomically, after which Create must be called again. Values
 * are converted per column kind, and one that fails to convert or fit leaves its field blank.
 */
#include "mapview/dbase/clsDBFCreate.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "DbfCodePage.h"
#include "foundation/SafeFile.h"

namespace korvalen {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr int kMaxRecordLength = 65535;
constexpr std::size_t kMaxHeaderLength = 65535;
constexpr int kMaxTextWidth = 254;
constexpr std::size_t kNameBytes = 10;
// 0x03 ("Windows ANSI"), which GDAL reads as Windows-1252; it reads 0x57 as ISO 8859-1.
constexpr unsigned char kLanguageWindows1252 = 0x03;

// Little-endian, written over bytes that `out` must already hold; for example, 300 becomes 0x2C
// 0x01.
void PutU16(std::string& out, std::size_t at, unsigned value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& out, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::optional<double> AsNumber(const engine::FieldValue& value) {
    // A date is never written as a number, so a date in a numeric column leaves it blank.
    if (std::holds_alternative<engine::Date>(value)) {
        return std::nullopt;
    }
    const auto number = engine::ValueNumber(value);
    // Infinities and NaN have no text form in a numeric field, so they leave it blank too.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::optional<std::int64_t> AsWhole(const engine::FieldValue& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return *whole;
    }
    const auto number = AsNumber(value);
    // Halves go to the even neighbour, as the Windows conversion to a whole number does.
    if (!number || std::abs(*number) >= 9.2e18) {
        return std::nullopt;
    }
    // 2.5 gives 2 and 3.5 gives 4. The bound above keeps the cast within int64.
    return static_cast<std::int64_t>(std::nearbyint(*number));
}

std::optional<bool> AsLogical(const engine::FieldValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // All-blank text gives no value. Otherwise only the first non-blank character decides, so
        // "Yes" and "true" give true and "No" gives false. Other text falls through to the number
        // conversion, where any non-zero number is true.
        const auto first = text->find_first_not_of(' ');
        if (first == std::string::npos) {
            return std::nullopt;
        }
        const char c = (*text)[first];
        if (std::strchr("TtYy", c) != nullptr) {
            return true;
        }
        if (std::strchr("FfNn", c) != nullptr) {
            return false;
        }
    }
    const auto number = AsNumber(value);
    return number ? std::optional<bool>(*number != 0.0) : std::nullopt;
}

std::optional<engine::Date> AsDate(const engine::FieldValue& value) {
    std::optional<engine::Date> date;
    if (const auto* d = std::get_if<engine::Date>(&value)) {
        date = *d;
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        date = engine::ParseDate(*text);
    }
    // Dates the calendar lacks, such as 30 February, give no value.
    if (date && !QDate::isValid(date->Year, date->Month, date->Day)) {
        return std::nullopt;
    }
    // Years are kept to 1..9999 so that "%04d%02d%02d" fills exactly the 8 bytes of a date field.
    return date && date->Year >= 1 && date->Year <= 9999 ? date : std::nullopt;
}

// A real number written in at most `width` characters: fixed with `decimals` places, else in
// exponent form with as many digits as fit.
std::string FormatReal(double value, int width, int decimals) {
    char buffer[512];
    const auto fixed =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Example: 3.14159 in a 10-wide field with 2 decimals gives "3.14".
    if (fixed.ec == std::errc() && fixed.ptr - buffer <= width) {
        return std::string(buffer, fixed.ptr);
    }
    // When the fixed form does not fit, fewer and fewer mantissa digits are tried. For example,
    // 1e30 in a 24-wide field with 15 decimals becomes "1.0000000000000000e+30" (22 characters).
    // An empty result makes PutText leave the field blank.
    for (int digits = std::min(16, width); digits >= 0; --digits) {
        const auto exponent = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific, digits);
        if (exponent.ec == std::errc() && exponent.ptr - buffer <= width) {
            return std::string(buffer, exponent.ptr);
        }
    }
    return std::string();
}

}  // namespace

void clsDBFCreate::setDataBase(const QString& folder) {
    dataBase_ = folder.trimmed();
    // A lone "/" is kept whole, so a root folder stays a folder.
    if (dataBase_.size() > 1 &&
        (dataBase_.endsWith(QLatin1Char('\\')) || dataBase_.endsWith(QLatin1Char('/')))) {
        dataBase_.chop(1);
    }
}

void clsDBFCreate::setTable(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // With a dot, the extension is replaced: "roads.shp" becomes "roads.dbf".
    table_ = dot < 0 ? name + QStringLiteral("dbf") : name.left(dot + 1) + QStringLiteral("dbf");
}

QString clsDBFCreate::Path() const {
    return QDir(dataBase_).filePath(table_);
}

bool clsDBFCreate::Exists() const {
    return QFileInfo::exists(Path());
}

bool clsDBFCreate::Delete() {
    return Exists() && QFile::remove(Path());
}

bool clsDBFCreate::Create() {
    if (dataBase_.isEmpty() || !QFileInfo(dataBase_).isDir()) {
        return false;
    }
    created_ = true;
    started_ = false;
    fields_.clear();
    recordLength_ = 1;
    records_ = 0;
    file_.clear();
    return true;
}

bool clsDBFCreate::AddField(const QString& name, int dbfType, int size, int decimals) {
    if (!created_ || started_ || name.isEmpty()) {
        return false;
    }
    Column column;
    // The stored name is at most 10 Windows-1252 bytes, so two long names that share their first
    // 10 characters clash.
    dbase::AppendWindows1252(name.toStdString(), kNameBytes, column.name);
    const auto sameName = [&](const Column& other) {
        return QString::fromLatin1(other.name)
                   .compare(QString::fromLatin1(column.name), Qt::CaseInsensitive) == 0;
    };
    if (std::any_of(fields_.begin(), fields_.end(), sameName)) {
        return false;
    }
    column.kind = dbfType;
    switch (dbfType) {
        case DbfLogical:
            column.type = 'L';
            column.width = 1;
            break;
        case DbfLong:
            column.type = 'N';
            column.width = size >= 1 && size <= 20 ? size : 11;
            break;
        case DbfDouble:
            column.type = 'N';
            column.width = size >= 3 && size <= 254 ? size : 24;
            // Decimals default to at most 15 and leave two places for a digit and the point. Width
            // 24 gives 15 and width 5 gives 3, so "0.123" just fits.
            column.decimals = decimals >= 0 && decimals <= std::min(15, column.width - 2)
                                  ? decimals
                                  : std::min(15, column.width - 2);
            break;
        case DbfDate:
            column.type = 'D';
            column.width = 8;
            break;
        case DbfText:
            column.type = 'C';
            column.width = size >= 1 && size <= kMaxTextWidth ? size : kMaxTextWidth;
            break;
        default:
            return false;
    }
    // recordLength_ already counts the deletion flag byte. The header check, 32 + 32 per field + 1
    // terminator within 65,535, allows at most 2046 fields.
    if (recordLength_ + column.width > kMaxRecordLength ||
        kHeaderSize + kDescriptorSize * (fields_.size() + 1) + 1 > kMaxHeaderLength) {
        return false;
    }
    column.offset = recordLength_;
    recordLength_ += column.width;
    fields_.push_back(std::move(column));
    return true;
}

void clsDBFCreate::StartData() {
    if (!created_ || started_) {
        return;
    }
    started_ = true;
    // Example: three fields give 32 + 96 + 1 = 129 header bytes. The zero fill leaves each name
    // zero-terminated, since a name uses at most 10 of its 11 name bytes.
    const std::size_t headerLength = kHeaderSize + kDescriptorSize * fields_.size() + 1;
    file_.assign(headerLength, '\0');
    file_[0] = 0x03;  // dBase III without memo
    const QDate today = QDate::currentDate();
    // The header date holds years since 1900, then month and day.
    file_[1] = static_cast<char>(today.year() - 1900);
    file_[2] = static_cast<char>(today.month());
    file_[3] = static_cast<char>(today.day());
    PutU16(file_, 8, static_cast<unsigned>(headerLength));
    PutU16(file_, 10, static_cast<unsigned>(recordLength_));
    file_[29] = static_cast<char>(kLanguageWindows1252);
    std::size_t at = kHeaderSize;
    for (const Column& column : fields_) {
        std::memcpy(file_.data() + at, column.name.data(), column.name.size());
        file_[at + 11] = column.type;
        file_[at + 16] = static_cast<char>(column.width);
        file_[at + 17] = static_cast<char>(column.decimals);
        at += kDescriptorSize;
    }
    file_[at] = 0x0D;
}

void clsDBFCreate::AddNew() {
    // StartData runs on the first record if the caller skipped it. Before Create nothing starts,
    // and the record stays closed.
    StartData();
    if (!started_) {
        return;
    }
    // Byte 0 stays a blank, which marks the record as not deleted, and every field starts blank.
    record_.assign(static_cast<std::size_t>(recordLength_), ' ');
    recordOpen_ = true;
}

void clsDBFCreate::Field(const QString& name, const engine::FieldValue& value) {
    std::string bytes;
    // The name goes through the same 10-byte conversion as in AddField, so "POPULATION_TOTAL"
    // finds a field stored as "POPULATION".
    dbase::AppendWindows1252(name.toStdString(), kNameBytes, bytes);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (QString::fromLatin1(fields_[i].name)
                .compare(QString::fromLatin1(bytes), Qt::CaseInsensitive) == 0) {
            Field(static_cast<int>(i) + 1, value);
            return;
        }
    }
}

void clsDBFCreate::Field(int position, const engine::FieldValue& value) {
    // Without an open record from AddNew, or for a position outside 1..FieldCount, the value is
    // dropped.
    if (!recordOpen_ || position < 1 || position > FieldCount()) {
        return;
    }
    Store(fields_[static_cast<std::size_t>(position - 1)], value);
}

void clsDBFCreate::Store(const Column& column, const engine::FieldValue& value) {
    // Blank first: a value that does not convert leaves the field empty.
    std::fill_n(record_.begin() + column.offset, column.width, ' ');
    if (engine::IsMissing(value)) {
        return;
    }
    switch (column.kind) {
        case DbfLogical:
            if (const auto flag = AsLogical(value)) {
                record_[static_cast<std::size_t>(column.offset)] = *flag ? 'T' : 'F';
            }
            return;
        case DbfLong:
            if (const auto whole = AsWhole(value)) {
                // Example: -42 in an 11-wide field becomes "        -42", while a number wider
                // than the field leaves it blank.
                PutText(column, std::to_string(*whole));
            }
            return;
        case DbfDouble:
            if (const auto number = AsNumber(value)) {
                PutText(column, FormatReal(*number, column.width, column.decimals));
            }
            return;
        case DbfDate:
            if (const auto date = AsDate(value)) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d%02d%02d", date->Year, date->Month,
                              date->Day);
                PutText(column, text);
            }
            return;
        default: {
            std::string bytes;
            const std::string text = engine::ValueText(value);
            // Text is left-aligned and cut to the field width in bytes, and the rest of the field
            // stays blank.
            dbase::AppendWindows1252(text, static_cast<std::size_t>(column.width), bytes);
            std::copy(bytes.begin(), bytes.end(), record_.begin() + column.offset);
        }
    }
}

// Numbers are right-aligned; one wider than the field is not written at all, since a cut
// number would read as another value.
void clsDBFCreate::PutText(const Column& column, std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(column.width)) {
        return;
    }
    const auto end = record_.begin() + column.offset + column.width;
    // Example: "123" in a 5-wide field lands in its last three bytes, giving "  123".
    std::copy(text.begin(), text.end(), end - static_cast<std::ptrdiff_t>(text.size()));
}

void clsDBFCreate::Update() {
    if (!recordOpen_) {
        return;
    }
    // A record reaches the file only through Update, so a record left open at EndData is dropped.
    file_ += record_;
    ++records_;
    recordOpen_ = false;
}

bool clsDBFCreate::EndData() {
    if (!started_) {
        return false;
    }
    recordOpen_ = false;
    PutU32(file_, 4, records_);
    // 0x1A marks the end of the file after the last record.
    file_.push_back('\x1A');
    const bool written = WriteFileAtomically(
        Path(), QByteArrayView(file_.data(), static_cast<qsizetype>(file_.size())));
    // The buffer is freed whether or not the write succeeded, and the object then needs Create
    // again.
    file_.clear();
    file_.shrink_to_fit();
    started_ = false;
    created_ = false;
    return written;
}

}  // namespace korvalen
