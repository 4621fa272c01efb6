/*
 * Reads dBase tables in place from a memory-mapped file. Open parses the 32-byte header and the
 * 32-byte field descriptors into a FieldType, a type letter and a record offset per field. Value
 * and Number then decode one cell on each call from its raw bytes. Binary handles the kinds stored
 * in binary form; the others are text, parsed according to the FieldType that TypeOf chose. Both
 * accessors return a missing value for a row or field out of range.
 */
#include "DbfTable.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "TextEncoding.h"

namespace engine::detail {

namespace {

// Strips spaces and NUL bytes from both ends, so blank and zero-filled cells both come out empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<double> ParseReal(std::string_view s) {
    s = Trim(s);
    // A blank cell, or one that starts with '*', reads as missing.
    if (s.empty() || s.front() == '*') {
        return std::nullopt;
    }
    // std::from_chars rejects a leading '+', so it is dropped first.
    if (s.front() == '+') {
        s.remove_prefix(1);
    }
    std::string buffer;
    if (s.find(',') != std::string_view::npos) {
        // Some writers use a decimal comma.
        buffer = std::string(s);
        for (char& c : buffer) {
            if (c == ',') {
                c = '.';
            }
        }
        s = buffer;
    }
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole trimmed text must parse: "12.5" gives 12.5, while "12.5x" gives nullopt, and so
    // does "1e999" because it is out of range.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) {
        return std::nullopt;  // "nan" and "inf" are damage, not numbers
    }
    return v;
}

// Maps the dBase type letter to a FieldType. 'N' with no decimals and at most 18 digits fits an
// int64 and becomes Long: N 10.0 is Long, while N 19.0 or N 10.2 is Double. Unknown letters read
// as String.
FieldType TypeOf(char kind, int width, int decimals) {
    switch (kind) {
        case 'N':
            return decimals == 0 && width <= 18 ? FieldType::Long : FieldType::Double;
        case 'F':
        case 'O':
            return FieldType::Double;
        case 'I':
        case '+':
            return FieldType::Long;
        case 'D':
            return FieldType::Date;
        case 'L':
            return FieldType::Boolean;
        default:
            return FieldType::String;
    }
}

// Reads the whole file and keeps its first 256 bytes. A file that cannot be opened yields empty
// text.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str().substr(0, 256);
}

}  // namespace

std::unique_ptr<DbfTable> DbfTable::Open(const std::string& path, const std::string& cpgPath) {
    // The table is allocated before validation because the mapping lives inside it. On any failure
    // the unique_ptr frees it and nullptr is returned.
    std::unique_ptr<DbfTable> table(new DbfTable());
    table->file_ = MappedFile(path);
    const unsigned char* d = table->file_.Data();
    const std::size_t size = table->file_.Size();
    // The fixed header is 32 bytes; anything shorter cannot hold the row count and the sizes read
    // next.
    if (!table->file_.IsOpen() || size < 32) {
        return nullptr;
    }
    // The row count (bytes 4-7), header size (8-9) and record size (10-11) are little-endian. The
    // top byte is widened before its shift so the shift does not overflow int.
    const std::size_t declaredRows =
        d[4] | (d[5] << 8) | (d[6] << 16) | (static_cast<std::size_t>(d[7]) << 24);
    table->headerSize_ = d[8] | (d[9] << 8);
    table->recordSize_ = d[10] | (d[11] << 8);
    // A header under 33 bytes cannot hold the fixed part plus the terminator. A zero record size
    // would divide by zero further down.
    if (table->headerSize_ < 33 || table->recordSize_ < 1) {
        return nullptr;
    }
    int codePage = 0;
    if (!cpgPath.empty()) {
        codePage = CodePageFromCpg(ReadSmallFile(cpgPath));
    }
    // Code-page priority: a nonzero result from the .cpg file, then the language byte at offset
    // 29, then 1252.
    if (codePage == 0) {
        codePage = CodePageFromLanguageByte(d[29]);
    }
    table->codePage_ = codePage == 0 ? 1252 : codePage;

    const std::size_t headerEnd = std::min(table->headerSize_, size);
    std::size_t offset = 1;  // byte 0 of each record is the deletion flag
    // Descriptors are 32 bytes each, starting at byte 32. Reading stops at the 0x0D terminator or
    // at the end of the declared header, clamped to the file size.
    for (std::size_t pos = 32; pos + 32 <= headerEnd && d[pos] != 0x0D; pos += 32) {
        const int width = d[pos + 16];
        const int decimals = d[pos + 17];
        const char kind = static_cast<char>(d[pos + 11]);
        // A zero-width field, or one that runs past the record size, ends the field list, so it
        // and every later field are dropped.
        if (offset + width > table->recordSize_ || width == 0) {
            break;
        }
        std::size_t nameLength = 0;
        // A name takes up to 11 bytes and ends at the first NUL.
        while (nameLength < 11 && d[pos + nameLength] != 0) {
            ++nameLength;
        }
        const std::string_view rawName(reinterpret_cast<const char*>(d + pos), nameLength);
        FieldInfo info;
        // Names are decoded with the table's code page, which is why the code page is settled
        // before the descriptors are read.
        info.Name = ToUtf8(Trim(rawName), table->codePage_);
        info.Type = TypeOf(kind, width, decimals);
        info.Size = width;
        info.Decimals = decimals;
        table->fields_.push_back(std::move(info));
        table->kinds_.push_back(kind);
        table->offsets_.push_back(offset);
        offset += width;
    }
    // Rows are limited to the complete records in the file. A 1000-byte file with a 97-byte header
    // and 30-byte records holds 30 rows, however many the header declares.
    const std::size_t available =
        size > table->headerSize_ ? (size - table->headerSize_) / table->recordSize_ : 0;
    table->rows_ = std::min(declaredRows, available);
    return table;
}

std::string_view DbfTable::Raw(std::size_t row, std::size_t field) const {
    // No bounds check here: Value and Number check row and field against rows_ and fields_ before
    // calling.
    const auto* record = file_.Data() + headerSize_ + row * recordSize_;
    return {reinterpret_cast<const char*>(record + offsets_[field]),
            static_cast<std::size_t>(fields_[field].Size)};
}

std::optional<FieldValue> DbfTable::Binary(std::size_t row, std::size_t field) const {
    const std::string_view raw = Raw(row, field);
    switch (kinds_[field]) {
        case 'I':
        case '+':
            // A binary field of the wrong width reads as missing instead of being parsed as text.
            if (raw.size() == 4) {
                std::int32_t v;
                std::memcpy(&v, raw.data(), sizeof v);  // little-endian, like every target
                return FieldValue(std::int64_t{v});
            }
            return FieldValue(std::monostate{});
        case 'O':
            if (raw.size() == 8) {
                double v;
                std::memcpy(&v, raw.data(), sizeof v);
                // NaN and infinite reals read as missing, the same as in ParseReal.
                return std::isfinite(v) ? FieldValue(v) : FieldValue(std::monostate{});
            }
            return FieldValue(std::monostate{});
        default:
            return std::nullopt;
    }
}

FieldValue DbfTable::Value(std::size_t row, std::size_t field) const {
    if (row >= rows_ || field >= fields_.size()) {
        return std::monostate{};
    }
    // Binary kinds are decoded first, whatever their FieldType. A nullopt result falls through to
    // text parsing.
    if (auto binary = Binary(row, field)) {
        return *binary;
    }
    const std::string_view raw = Raw(row, field);
    switch (fields_[field].Type) {
        case FieldType::Long: {
            const std::string_view s = Trim(raw);
            std::int64_t v = 0;
            // A leading '+' is skipped for from_chars, and the whole trimmed text must be
            // consumed. " 42 " gives the int64 42, while "42.0" falls through to ParseReal and
            // gives the double 42.0.
            const char* begin = s.data() + (!s.empty() && s.front() == '+' ? 1 : 0);
            const auto r = std::from_chars(begin, s.data() + s.size(), v);
            if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()) {
                return v;
            }
            // Whole-number fields sometimes hold decimals written by careless tools.
            const auto real = ParseReal(raw);
            return real ? FieldValue(*real) : FieldValue(std::monostate{});
        }
        case FieldType::Integer:
        case FieldType::Double: {
            const auto real = ParseReal(raw);
            return real ? FieldValue(*real) : FieldValue(std::monostate{});
        }
        case FieldType::Date: {
            const auto date = ParseDate(Trim(raw));
            return date ? FieldValue(*date) : FieldValue(std::monostate{});
        }
        case FieldType::Boolean: {
            const std::string_view s = Trim(raw);
            if (s.empty()) {
                return std::monostate{};
            }
            // Only the first letter counts: "Yes" is true, "no" is false, and '?' or any other
            // letter is missing.
            switch (s.front()) {
                case 'T':
                case 't':
                case 'Y':
                case 'y':
                    return true;
                case 'F':
                case 'f':
                case 'N':
                case 'n':
                    return false;
                default:
                    return std::monostate{};
            }
        }
        case FieldType::String:
            break;
    }
    // Text stops at the first NUL and loses only trailing spaces; leading spaces are kept.
    std::string_view text = raw.substr(0, raw.find('\0'));
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return ToUtf8(text, codePage_);
}

std::optional<double> DbfTable::Number(std::size_t row, std::size_t field) const {
    if (row >= rows_ || field >= fields_.size()) {
        return std::nullopt;
    }
    // A binary kind goes through ValueNumber on its decoded FieldValue.
    if (auto binary = Binary(row, field)) {
        return ValueNumber(*binary);
    }
    switch (fields_[field].Type) {
        case FieldType::Long:
        case FieldType::Integer:
        case FieldType::Double:
            // Numeric text fields parse straight to a double, skipping the int64 step that Value
            // takes for Long fields.
            return ParseReal(Raw(row, field));
        default:
            return ValueNumber(Value(row, field));
    }
}

}  // namespace engine::detail
