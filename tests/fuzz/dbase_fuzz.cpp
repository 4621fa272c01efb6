// dBase tables read in place, as layer attributes and raster description
// tables are read. The input is the .dbf, then an optional .cpg.
#include <cstddef>
#include <cstdint>

#include "DbfTable.h"
#include "FuzzInput.h"

using namespace korvalen::fuzz;

namespace {

// Cells decoded per input.
constexpr std::size_t kDecodedCells = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = SplitInput(AsText(data, size), 2);
    const std::string path = WriteWorkFile("table.dbf", parts[0]);
    std::string codePage;
    if (!parts[1].empty()) {
        codePage = WriteWorkFile("table.cpg", parts[1]);
    }
    const auto table = engine::detail::DbfTable::Open(path, codePage);
    if (!table) {
        return 0;
    }
    const std::size_t fields = table->Fields().size();
    std::size_t decoded = 0;
    for (std::size_t row = 0; row <= table->RowCount() && decoded < kDecodedCells; ++row) {
        for (std::size_t field = 0; field <= fields; ++field, ++decoded) {
            table->Value(row, field);
            table->Number(row, field);
        }
    }
    return 0;
}
