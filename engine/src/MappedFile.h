#pragma once

#include <cstddef>
#include <string>

namespace engine::detail {

/// A whole file mapped read-only into memory; empty when the file cannot be opened. The
/// mapping is released with the object.
class MappedFile {
public:
    MappedFile() = default;
    /// `readAll`: the whole file will be read at once, so its pages are loaded in one go.
    explicit MappedFile(const std::string& path, bool readAll = false);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    bool IsOpen() const { return opened_; }
    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void Release();
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool opened_ = false;
};

}  // namespace engine::detail
