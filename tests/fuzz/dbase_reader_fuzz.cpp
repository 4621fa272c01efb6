// dBase tables through the viewer's own reader, as raster description tables are opened and
// looked up. The input is the .dbf, then an optional .cpg.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "mapview/dbase/clsDBF.h"

using namespace korvalen::fuzz;

namespace {

// Cells decoded per input.
constexpr std::int64_t kDecodedCells = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = SplitInput(AsText(data, size), 2);
    const std::string path = WriteWorkFile("table.dbf", parts[0]);
    if (parts[1].empty()) {
        RemoveWorkFile("table.cpg");
    } else {
        WriteWorkFile("table.cpg", parts[1]);
    }
    korvalen::clsDBF table;
    if (!table.OpenDBF(QString::fromStdString(path))) {
        return 0;
    }
    std::int64_t decoded = 0;
    for (std::int64_t row = -1; row <= table.RecordCount() && decoded < kDecodedCells; ++row) {
        for (int field = -1; field <= table.FieldCount(); ++field, ++decoded) {
            table.Text(row, field);
            table.Number(row, field);
            table.Deleted(row);
        }
    }
    for (const std::int64_t key : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}}) {
        table.Find(key);
    }
    return 0;
}
