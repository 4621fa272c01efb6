#pragma once

#include <string>

namespace engine::detail {

/// `path` with "\" read as "/"; when that does not exist, each component is looked up without
/// regard to letter case (files copied from Windows often differ in case). "" when not found.
std::string FindPath(const std::string& path);
/// The file beside `path` with the same base name and extension `extension` (no dot), in any
/// letter case; "" when there is none.
std::string FindSibling(const std::string& path, const std::string& extension);

}  // namespace engine::detail
