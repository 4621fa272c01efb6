/*
 * Implements the mapping behind clsMapFile: an existing file mapped shared so stores reach the
 * file, a new file created at a given size, or anonymous private memory named "[Paged]". Each Map
 * call first drops any earlier mapping; UnMapFile releases the pages but leaves the cursor, so
 * callers set Offset after mapping. GetRng and PutRng copy ranges at the cursor and move it on
 * only when the whole range fits.
 */
#include "clsMapFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "FileUtil.h"

namespace tervex {

clsMapFile::~clsMapFile() {
    UnMapFile();
}

void clsMapFile::GetRng(void* lpDestination, int64_t Length) {
    if (!inside(m_offset, Length))
        return;
    std::memcpy(lpDestination, m_base + m_offset, static_cast<std::size_t>(Length));
    m_offset += Length;
}

void clsMapFile::PutRng(const void* lpSource, int64_t Length) {
    if (m_readOnly || !inside(m_offset, Length))
        return;
    std::memcpy(m_base + m_offset, lpSource, static_cast<std::size_t>(Length));
    m_offset += Length;
}

bool clsMapFile::Commit() {
    // Anonymous memory has no file to flush, so it succeeds whenever something is mapped;
    // otherwise msync waits until the changed pages are written.
    if (m_base == nullptr || m_name == "[Paged]")
        return m_base != nullptr;
    return ::msync(m_base, static_cast<std::size_t>(m_size), MS_SYNC) == 0;
}

bool clsMapFile::mapDescriptor(int fd, int64_t size, const std::string& name, bool readOnly) {
    if (size <= 0)
        return false;  // an empty mapping cannot be made
    const int protection = readOnly ? PROT_READ : PROT_READ | PROT_WRITE;
    // MAP_SHARED makes writes through m_base change the file itself.
    void* base = ::mmap(nullptr, static_cast<std::size_t>(size), protection, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED)
        return false;
    m_base = static_cast<uint8_t*>(base);
    m_size = size;
    m_name = name;
    m_readOnly = readOnly;
    return true;
}

bool clsMapFile::MapFile(const std::string& FileName, bool ReadOnly) {
    if (m_base != nullptr)
        UnMapFile();
    if (FileName.empty() || !detail::fileExists(FileName))
        return false;
    const int fd = ::open(FileName.c_str(), (ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = mapDescriptor(fd, detail::fileSize(fd), FileName, ReadOnly);
    ::close(fd);  // the mapping keeps the file
    return ok;
}

bool clsMapFile::MapFileNew(const std::string& FileName, int64_t Size) {
    if (m_base != nullptr)
        UnMapFile();
    if (FileName.empty() || Size <= 0)
        return false;
    // O_TRUNC drops any old content; ftruncate then gives the file exactly Size zero-filled bytes
    // before it is mapped.
    const int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok =
        ::ftruncate(fd, static_cast<off_t>(Size)) == 0 && mapDescriptor(fd, Size, FileName);
    ::close(fd);
    return ok;
}

bool clsMapFile::MapFileTemp(int64_t Size) {
    if (m_base != nullptr)
        UnMapFile();
    if (Size <= 0)
        return false;
    void* base = ::mmap(nullptr, static_cast<std::size_t>(Size), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return false;
    m_base = static_cast<uint8_t*>(base);
    m_size = Size;
    m_name = "[Paged]";
    return true;
}

bool clsMapFile::UnMapFile() {
    if (m_base == nullptr)
        return false;
    // If munmap fails the old state is kept and the mapping still counts as open.
    if (::munmap(m_base, static_cast<std::size_t>(m_size)) != 0)
        return false;
    m_base = nullptr;
    m_size = 0;
    m_name.clear();
    m_readOnly = false;
    return true;
}

}  // namespace tervex
