/*
 * Converts a grid header between its fields and the fixed little-endian byte block of a GR1 file,
 * and copies geometry and scaling from another header. Numbers are copied byte for byte at fixed
 * offsets with no padding, and text fields go through code page 1252 conversion. Decoding fills
 * every field before it checks the three-byte "GR1" tag.
 */
#include "tervex/GridHeader.h"

#include <algorithm>
#include <cstring>

#include "CellCodec.h"
#include "Text1252.h"

namespace tervex {
namespace {

template <typename T>
void put(uint8_t* bytes, int offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof(T));
}

template <typename T>
T get(const uint8_t* bytes, int offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

template <std::size_t N>
void putText(uint8_t* bytes, int offset, const std::array<char, N>& text) {
    std::memcpy(bytes + offset, text.data(), N);
}

template <std::size_t N>
void getText(const uint8_t* bytes, int offset, std::array<char, N>& text) {
    std::memcpy(text.data(), bytes + offset, N);
}

template <std::size_t N>
void setText(std::array<char, N>& field, const std::string& utf8) {
    const std::string fixed = detail::toFixed1252(utf8, N);
    std::copy_n(fixed.begin(), N, field.begin());
}

}  // namespace

GridHeader::GridHeader() {
    // The comment starts as spaces rather than zero bytes.
    m_comment.fill(' ');
}

void GridHeader::BytesPerPixel(int16_t iValor) {
    // Only the value 2 is stored; any other value is ignored and the field keeps what it held.
    if (iValor == 2)
        m_bytesPerPixel = iValor;
}

std::string GridHeader::Comment() const {
    return detail::from1252(m_comment.data(), 30);
}
void GridHeader::Comment(const std::string& sText) {
    setText(m_comment, sText);
}
std::string GridHeader::RefSist() const {
    return detail::from1252(m_refSist.data(), 10);
}
void GridHeader::RefSist(const std::string& sText) {
    setText(m_refSist, sText);
}

// The offsets follow from the field sizes: three tag bytes, six 8-byte doubles at 3 to 50, a
// 2-byte cell width at 51, 4-byte width and height at 53 and 57, five doubles at 61 to 100, then
// text fields at 101, 111 and 135.
void GridHeader::encodeHeader(uint8_t (&bytes)[kHeaderSize]) const {
    putText(bytes, 0, m_magic);
    put(bytes, 3, m_x1);
    put(bytes, 11, m_y1);
    put(bytes, 19, m_x2);
    put(bytes, 27, m_y2);
    put(bytes, 35, m_dx);
    put(bytes, 43, m_dy);
    put(bytes, 51, m_bytesPerPixel);
    put(bytes, 53, m_width);
    put(bytes, 57, m_height);
    put(bytes, 61, m_offset);
    put(bytes, 69, m_multiplier);
    put(bytes, 77, m_max);
    put(bytes, 85, m_min);
    put(bytes, 93, m_noData);
    putText(bytes, 101, m_refSist);
    putText(bytes, 111, m_reservat);
    putText(bytes, 135, m_comment);
}

bool GridHeader::decodeHeader(const uint8_t (&bytes)[kHeaderSize]) {
    getText(bytes, 0, m_magic);
    m_x1 = get<double>(bytes, 3);
    m_y1 = get<double>(bytes, 11);
    m_x2 = get<double>(bytes, 19);
    m_y2 = get<double>(bytes, 27);
    m_dx = get<double>(bytes, 35);
    m_dy = get<double>(bytes, 43);
    m_bytesPerPixel = get<int16_t>(bytes, 51);
    m_width = get<int32_t>(bytes, 53);
    m_height = get<int32_t>(bytes, 57);
    m_offset = get<double>(bytes, 61);
    m_multiplier = get<double>(bytes, 69);
    m_max = get<double>(bytes, 77);
    m_min = get<double>(bytes, 85);
    m_noData = get<double>(bytes, 93);
    getText(bytes, 101, m_refSist);
    getText(bytes, 111, m_reservat);
    getText(bytes, 135, m_comment);
    // Even when this returns false, every field has already been overwritten with the bytes read.
    return std::memcmp(m_magic.data(), "GR1", 3) == 0;
}

// Copies the extent, size, cell steps, value range, scaling and comment; the tag, cell width,
// NoData value, RefSist and reserved bytes stay as they were.
void GridHeader::copyGeometryFrom(const GridHeader& other) {
    m_x1 = other.m_x1;
    m_x2 = other.m_x2;
    m_y1 = other.m_y1;
    m_y2 = other.m_y2;
    m_width = other.m_width;
    m_height = other.m_height;
    m_dx = other.m_dx;
    m_dy = other.m_dy;
    m_max = other.m_max;
    m_min = other.m_min;
    m_multiplier = other.m_multiplier;
    m_offset = other.m_offset;
    m_comment = other.m_comment;
}

}  // namespace tervex
