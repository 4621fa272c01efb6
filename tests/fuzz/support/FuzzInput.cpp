/*
 * Backs the shared helpers with one temporary folder per process: WorkFolder makes it on first
 * call through mkdtemp and registers its removal at exit, and WriteWorkFile and RemoveWorkFile
 * resolve names inside it. SplitInput cuts one input into a fixed number of views into the
 * caller's bytes, so the parts live only as long as the input.
 */
#include "FuzzInput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace korvalen::fuzz {

namespace {

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(WorkFolder(), ec);
}

std::string MakeFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvalen-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own writable buffer.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();  // without a folder no target can run; say so at once
    }
    return pattern;
}

}  // namespace

const std::string& WorkFolder() {
    // Never destroyed: RemoveFolder runs at exit after static objects may be gone.
    static const std::string* const folder = [] {
        auto* made = new std::string(MakeFolder());
        std::atexit(RemoveFolder);
        return made;
    }();
    return *folder;
}

std::string WriteWorkFile(const std::string& name, std::string_view bytes) {
    const std::string path = WorkFolder() + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void RemoveWorkFile(const std::string& name) {
    std::error_code ec;
    std::filesystem::remove(WorkFolder() + "/" + name, ec);
}

std::vector<std::string_view> SplitInput(std::string_view input, std::size_t count) {
    std::vector<std::string_view> parts;
    // Stops one cut short of count, so the last part keeps any further separators; with count 3,
    // "a", separator, "b" gives "a", "b" and an empty third part.
    while (parts.size() + 1 < count) {
        const auto at = input.find(kFileSeparator);
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kFileSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

}  // namespace korvalen::fuzz
