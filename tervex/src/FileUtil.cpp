/*
 * POSIX helpers for the passes: they compare files by stat device and inode numbers, make unique
 * temporary names beside an output, read and write at a position until every byte has moved, read
 * small text files line by line with a length bound, and replace extensions in path strings. The
 * only state they keep is the counter behind temporary names, and the positioned calls never move
 * the descriptor's file offset.
 */
#include "FileUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tervex::detail {

bool fileExists(const std::string& path) {
    struct stat st {};
    // Only regular files count, so a directory or a device at the path gives false.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool namesOpenFile(const std::string& path, int fd) {
    struct stat named {};
    struct stat open {};
    return !path.empty() && fd >= 0 && ::stat(path.c_str(), &named) == 0 &&
           ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 &&
           ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::string siblingTempPath(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // The process id plus an atomic counter keeps names distinct across concurrent calls and
    // across processes, for example "out.bmp.tvx-1234-0.tmp".
    return path + ".tvx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

bool readAt(int fd, void* buffer, std::size_t size, int64_t offset) {
    auto* p = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return means end of file came before `size` bytes arrived.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

bool writeAt(int fd, const void* buffer, std::size_t size, int64_t offset) {
    const auto* p = static_cast<const char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that moves no bytes would otherwise loop forever.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

int64_t fileSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    return st.st_size;
}

LineRead readLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n')
            break;
        // The check runs before the character is appended, so a line of exactly `limit` characters
        // passes, but `limit` characters followed by a "\r" already count as too long.
        if (line.size() == limit)
            return LineRead::kTooLong;
        line.push_back(static_cast<char>(c));
    }
    if (!any)
        return LineRead::kEnd;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return LineRead::kLine;
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + extension;
    }
    return path.substr(0, dot + 1) + extension;
}

}  // namespace tervex::detail
