#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tervex::detail {

bool fileExists(const std::string& path);

/// A unique name in the folder of `path`, for writing a file whole and renaming it into place
/// so that a failed write never destroys the file that was there.
std::string siblingTempPath(const std::string& path);

/// Reads exactly `size` bytes at `offset`; false on error or end of file.
bool readAt(int fd, void* buffer, std::size_t size, int64_t offset);

/// Writes exactly `size` bytes at `offset`, extending the file when needed.
bool writeAt(int fd, const void* buffer, std::size_t size, int64_t offset);

/// Size of the open file, or -1.
int64_t fileSize(int fd);

/// `path` with the text after its last "." (in the file name) replaced by `extension`, or the
/// extension appended directly when the name has no ".".
std::string replaceExtension(const std::string& path, const std::string& extension);

}  // namespace tervex::detail
