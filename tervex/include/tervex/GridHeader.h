#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tervex {

/// The 165-byte header of a GR1 grid file and its properties, shared by the stream grid
/// (`clsDatFile`) and the memory-mapped grid (`clsDatFileMem`), so both read and write the same
/// files. Getters and setters carry the field names; setting a property never touches a file
/// by itself: an open grid writes its header back when it is closed. Texts are UTF-8 in memory
/// and single-byte Windows-1252 in the file, cut or padded with spaces to the field width.
class GridHeader {
public:
    static constexpr int kHeaderSize = 165;

    double NoData() const { return m_noData; }
    void NoData(double nValor) { m_noData = nValor; }
    double x1() const { return m_x1; }
    void x1(double nValor) { m_x1 = nValor; }
    double x2() const { return m_x2; }
    void x2(double nValor) { m_x2 = nValor; }
    double y1() const { return m_y1; }
    void y1(double nValor) { m_y1 = nValor; }
    double y2() const { return m_y2; }
    void y2(double nValor) { m_y2 = nValor; }
    double dx() const { return m_dx; }
    void dx(double nValor) { m_dx = nValor; }
    double dy() const { return m_dy; }
    void dy(double nValor) { m_dy = nValor; }
    int32_t Width() const { return m_width; }
    void Width(int32_t iValor) { m_width = iValor; }
    int32_t Height() const { return m_height; }
    void Height(int32_t iValor) { m_height = iValor; }
    double Max() const { return m_max; }
    void Max(double nValor) { m_max = nValor; }
    double Min() const { return m_min; }
    void Min(double nValor) { m_min = nValor; }
    int16_t BytesPerPixel() const { return m_bytesPerPixel; }
    /// Only 2 is accepted: grids made by the library always have 2-byte cells. Existing grids
    /// with 1, 4 or 8 bytes per cell are still read and written.
    void BytesPerPixel(int16_t iValor);
    double Multiplier() const { return m_multiplier; }
    void Multiplier(double nValor) { m_multiplier = nValor; }
    double Offset() const { return m_offset; }
    void Offset(double nValor) { m_offset = nValor; }
    /// All 30 characters, padding included (callers trim).
    std::string Comment() const;
    void Comment(const std::string& sText);
    /// All 10 characters, padding included (zero bytes when never set).
    std::string RefSist() const;
    void RefSist(const std::string& sText);

    GridHeader();

protected:
    void encodeHeader(uint8_t (&bytes)[kHeaderSize]) const;
    /// Replaces every field from the bytes; false when the magic is not "GR1".
    bool decodeHeader(const uint8_t (&bytes)[kHeaderSize]);
    /// Copies the fields that CopiarCapçalera copies.
    void copyGeometryFrom(const GridHeader& other);
    /// Bytes per cell as stored, without the setter's restriction (used when reading a file).
    void setStoredBytesPerPixel(int16_t iValor) { m_bytesPerPixel = iValor; }

    std::array<char, 3> m_magic{'G', 'R', '1'};
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    double m_dx = 1, m_dy = 1;
    int16_t m_bytesPerPixel = 2;
    int32_t m_width = 0, m_height = 0;
    double m_offset = 0, m_multiplier = 1;
    double m_max = 0, m_min = 0;
    double m_noData = -9999;
    std::array<char, 10> m_refSist{};
    std::array<char, 24> m_reservat{};
    std::array<char, 30> m_comment{};
};

}  // namespace tervex
