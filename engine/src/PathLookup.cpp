/*
 * Resolves file paths that may use backslashes or differ in letter case from the names on disk.
 * FindPath first tries the whole path with slashes normalised, then walks it one component at a
 * time: it takes an exact match where one exists and otherwise scans the current directory for a
 * name equal ignoring case. FindSibling does the same for one file next to another. Both return an
 * empty string on failure, and their filesystem calls report errors through a local error_code
 * instead of throwing.
 */
#include "PathLookup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine::detail {

namespace fs = std::filesystem;

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

std::string FindPath(const std::string& raw) {
    const std::string path = Slashes(raw);
    std::error_code ec;
    if (path.empty()) {
        return "";
    }
    // Fast path: when the normalised path already exists, no directory is scanned.
    if (fs::exists(path, ec)) {
        return path;
    }
    fs::path p(path);
    // An absolute path is walked from its root and a relative one from ".", which adds the "./"
    // prefix that is removed at the end.
    fs::path current = p.is_absolute() ? p.root_path() : fs::path(".");
    for (const auto& part : p.relative_path()) {
        const fs::path direct = current / part;
        if (fs::exists(direct, ec)) {
            current = direct;
            continue;
        }
        bool found = false;
        // If the directory cannot be opened or read, ec ends the loop with found still false, so
        // the whole lookup fails; when several entries match ignoring case, the first one in
        // iteration order wins.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (SameNoCase(it->path().filename().string(), part.string())) {
                current = it->path();
                found = true;
                break;
            }
        }
        if (!found) {
            return "";
        }
    }
    std::string result = current.string();
    // For example, "Data/roads.shp" resolved as "./data/Roads.shp" is returned as
    // "data/Roads.shp".
    if (!p.is_absolute() && result.rfind("./", 0) == 0) {
        result = result.substr(2);
    }
    return result;
}

std::string FindSibling(const std::string& path, const std::string& extension) {
    fs::path p(path);
    fs::path candidate = p;
    // replace_extension adds the dot, so "maps/Roads.SHP" with "shx" becomes "maps/Roads.shx"
    // before the case-insensitive search.
    candidate.replace_extension(extension);
    std::error_code ec;
    if (fs::exists(candidate, ec)) {
        return candidate.string();
    }
    const std::string wanted = candidate.filename().string();
    // A bare file name is searched for in the current directory.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameNoCase(it->path().filename().string(), wanted)) {
            return it->path().string();
        }
    }
    return "";
}

}  // namespace engine::detail
