#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace tervex::detail {

bool fileExists(const std::string& path);

/// Whether `path` names the file open as `fd` (the same file system object, whatever the
/// spelling of the path). A pass checks it so that an output never replaces one of its inputs.
bool namesOpenFile(const std::string& path, int fd);

/// Whether both paths name one existing file.
bool sameFile(const std::string& a, const std::string& b);

/// A unique name in the folder of `path`, for writing a file whole and renaming it into place
/// so that a failed write never destroys the file that was there.
std::string siblingTempPath(const std::string& path);

/// Reads exactly `size` bytes at `offset`; false on error or end of file.
bool readAt(int fd, void* buffer, std::size_t size, int64_t offset);

/// Writes exactly `size` bytes at `offset`, extending the file when needed.
bool writeAt(int fd, const void* buffer, std::size_t size, int64_t offset);

/// Size of the open file, or -1.
int64_t fileSize(int fd);

enum class LineRead { kLine, kEnd, kTooLong };

/// Reads the next line of a small text file (without its "\n"; a "\r" before it is dropped
/// too) into `line`, giving up on a line longer than `limit` characters: a damaged file with no
/// line ends is never read into memory whole. kEnd when nothing is left.
LineRead readLine(std::istream& in, std::string& line, std::size_t limit);

/// `path` with the text after its last "." (in the file name) replaced by `extension`, or the
/// extension appended directly when the name has no ".".
std::string replaceExtension(const std::string& path, const std::string& extension);

}  // namespace tervex::detail
