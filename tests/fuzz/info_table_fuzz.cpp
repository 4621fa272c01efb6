// INFO tables of ARC/INFO coverages. The input is arc.dir, then the item
// description (arc0000.nit), then the records (arc0000.dat); the table asked
// for is the one the first directory entry names, and a fixed name besides.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "InfoTable.h"

using namespace korvalen::fuzz;

namespace {

// The name field of a directory entry.
constexpr std::size_t kNameWidth = 32;

std::string FirstTableName(std::string_view directory) {
    std::string name(directory.substr(0, kNameWidth));
    const auto end = name.find_last_not_of(" \0", std::string::npos, 2);
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        std::filesystem::create_directories(WorkFolder() + "/info");
        return WorkFolder() + "/info";
    }();
    const auto parts = SplitInput(AsText(data, size), 3);
    WriteWorkFile("info/arc.dir", parts[0]);
    WriteWorkFile("info/arc0000.nit", parts[1]);
    WriteWorkFile("info/arc0000.dat", parts[2]);
    std::string error;
    for (const std::string& name : {FirstTableName(parts[0]), std::string("ROADS.PAT")}) {
        if (const auto table = engine::detail::ReadInfoTable(folder, name, error)) {
            for (std::size_t row = 0; row < table->rows.size(); ++row) {
                for (std::size_t field = 0; field <= table->fields.size(); ++field) {
                    table->Number(row, field);
                }
            }
        }
    }
    return 0;
}
