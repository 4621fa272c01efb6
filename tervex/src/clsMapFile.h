#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tervex {

/// A whole file (or anonymous memory) mapped into the address space, read and written as
/// little-endian typed values at a movable byte cursor `Offset`. Every Get and Put works at
/// base + Offset and advances Offset by the value's size. When nothing is mapped, or when the
/// access would leave the mapping, a Get answers 0, a Put does nothing, and Offset stays.
/// Private to the library: the memory-mapped grid uses it.
class clsMapFile {
public:
    clsMapFile() = default;
    ~clsMapFile();
    clsMapFile(const clsMapFile&) = delete;
    clsMapFile& operator=(const clsMapFile&) = delete;

    uint8_t* BaseAddress() const { return m_base; }
    bool hFile() const { return m_base != nullptr; }
    const std::string& MappedFile() const { return m_name; }
    int64_t MappedSize() const { return m_size; }
    int64_t Offset() const { return m_offset; }
    void Offset(int64_t iValor) { m_offset = iValor; }

    double GetDbl() { return get<double>(); }
    int32_t GetLng() { return get<int32_t>(); }
    int16_t GetInt() { return get<int16_t>(); }
    uint8_t GetByte() { return get<uint8_t>(); }
    void GetRng(void* lpDestination, int64_t Length);
    void PutDbl(double PutVal) { put(PutVal); }
    void PutLng(int32_t PutVal) { put(PutVal); }
    void PutInt(int16_t PutVal) { put(PutVal); }
    void PutByte(uint8_t PutVal) { put(PutVal); }
    void PutRng(const void* lpSource, int64_t Length);

    bool Commit();
    /// Maps an existing file; with ReadOnly the pages cannot be written and every put is
    /// refused (the offset stays).
    bool MapFile(const std::string& FileName, bool ReadOnly = false);
    bool ReadOnly() const { return m_readOnly; }
    bool MapFileNew(const std::string& FileName, int64_t Size);
    bool MapFileTemp(int64_t Size);
    bool UnMapFile();

    /// Whether [offset, offset + length) lies inside the mapping.
    bool inside(int64_t offset, int64_t length) const {
        return m_base != nullptr && offset >= 0 && length >= 0 && offset <= m_size - length;
    }

private:
    template <typename T>
    T get() {
        T value{};
        if (!inside(m_offset, sizeof(T)))
            return value;
        std::memcpy(&value, m_base + m_offset, sizeof(T));
        m_offset += static_cast<int64_t>(sizeof(T));
        return value;
    }
    template <typename T>
    void put(T value) {
        if (m_readOnly || !inside(m_offset, sizeof(T)))
            return;
        std::memcpy(m_base + m_offset, &value, sizeof(T));
        m_offset += static_cast<int64_t>(sizeof(T));
    }
    bool mapDescriptor(int fd, int64_t size, const std::string& name, bool readOnly = false);

    uint8_t* m_base = nullptr;
    int64_t m_size = 0;
    int64_t m_offset = 0;
    std::string m_name;
    bool m_readOnly = false;
};

}  // namespace tervex
