/*
 * Maps a file read-only into memory for the lifetime of the object. A failed open, a non-regular
 * file or a failed mapping leaves the object empty. A move transfers the mapping and leaves the
 * source empty, so only one object ever unmaps it.
 */
#include "MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace engine::detail {

MappedFile::MappedFile(const std::string& path, bool readAll) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        size_ = static_cast<std::size_t>(st.st_size);
        opened_ = true;
        // An empty regular file counts as open but has no data pointer, because a zero-length
        // mapping is not made.
        if (size_ > 0) {
            // MAP_POPULATE faults in every page up front when the caller will read the whole file.
            void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | (readAll ? MAP_POPULATE : 0),
                             fd, 0);
            if (p == MAP_FAILED) {
                opened_ = false;
                size_ = 0;
            } else {
                data_ = static_cast<const unsigned char*>(p);
            }
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    Release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      opened_(std::exchange(other.opened_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        opened_ = std::exchange(other.opened_, false);
    }
    return *this;
}

void MappedFile::Release() {
    if (data_ != nullptr) {
        ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    data_ = nullptr;
    size_ = 0;
    opened_ = false;
}

}  // namespace engine::detail
