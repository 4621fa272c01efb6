#pragma once

// Helpers shared by the fuzz targets: a private folder for the readers that
// take paths, and the split of one fuzzer input into several files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvalen::fuzz {

// Stands between the files of an input that holds several (a shapefile's
// .shp, .shx and .dbf); the dictionaries name it so the fuzzer keeps it whole.
inline constexpr std::string_view kFileSeparator = "\n==KORVALEN-FILE==\n";

// The process's own folder under the system's temporary folder, made on first
// use and removed when the process ends normally.
const std::string& WorkFolder();

// Writes `bytes` to `name` inside WorkFolder(), replacing what was there, and
// answers the full path.
std::string WriteWorkFile(const std::string& name, std::string_view bytes);

// Removes `name` from WorkFolder() if it is there.
void RemoveWorkFile(const std::string& name);

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at kFileSeparator into exactly `count` parts: the last one
// keeps any further separators, missing ones are empty.
std::vector<std::string_view> SplitInput(std::string_view input, std::size_t count);

}  // namespace korvalen::fuzz
