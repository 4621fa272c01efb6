#pragma once

#include <QString>

#include <string>
#include <vector>

namespace korvalen::test {

// A field of a hand-made table: name, type letter, width, decimals.
struct RawField {
    std::string name;
    char type = 'C';
    int width = 10;
    int decimals = 0;
};

// The bytes of a dBase III table with `fields` and `rows` (each row its cells' texts, padded
// to the widths: numbers to the right, the rest to the left; a row starting with "*" in its
// first cell is marked deleted and the "*" dropped), language byte `ldid`, ending in 0x1A.
std::string MakeDbf(const std::vector<RawField>& fields,
                    const std::vector<std::vector<std::string>>& rows, unsigned char ldid = 0x57);

void WriteBytes(const QString& path, const std::string& bytes);
std::string ReadBytes(const QString& path);

// A field and the values of a table as GDAL's dBase reader gives them.
struct GdalField {
    std::string name;
    std::string type;  // OGR type name: "Integer", "Integer64", "Real", "String", "Date", ...
    int width = 0;
    int precision = 0;
};
struct GdalTable {
    bool opened = false;
    std::vector<GdalField> fields;
    // "" for a null value; real numbers written with 15 significant digits.
    std::vector<std::vector<std::string>> rows;
};
GdalTable ReadWithGdal(const QString& path);

// Writes a .dbf with GDAL: `fields` (type names as above) and rows of texts ("" = null).
bool WriteWithGdal(const QString& path, const std::vector<GdalField>& fields,
                   const std::vector<std::vector<std::string>>& rows);

}  // namespace korvalen::test
