/*
 * Keeps a raster grid in a file mapped into memory: a fixed-size header followed by width × height
 * cells of m_bytesPerPixel bytes each, row after row. Inicialitza maps an existing file or creates
 * one sized from the geometry set beforehand through CopiarCapçalera, and leaves the map cursor on
 * the first cell. Posicio and the optional coordinates of Llegir and Escriure move that cursor to
 * a cell; without coordinates they work at the cursor, and each cell read or written moves it on
 * by one cell. Escriure widens the Min/Max range, and Tancar writes the header back unless the
 * mapped header already holds the same bytes, then unmaps.
 */
#include "tervex/clsDatFileMem.h"

#include <cmath>
#include <cstring>

#include "CellCodec.h"
#include "FileUtil.h"
#include "GridMath.h"
#include "clsMapFile.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"

namespace tervex {

// The map object lives as long as the grid; opening and closing only map and unmap it.
clsDatFileMem::clsDatFileMem() : m_map(std::make_unique<clsMapFile>()) {}

clsDatFileMem::~clsDatFileMem() {
    // Closing here keeps a changed header from being lost; on an object never opened Tancar just
    // answers false.
    Tancar();
}

int64_t clsDatFileMem::cellBytes() const {
    return detail::gridCellBytes(m_width, m_height, m_bytesPerPixel);
}

bool clsDatFileMem::Inicialitza(const std::string& sArxiu, bool fEscriure) {
    try {
        if (m_open || sArxiu.empty())
            return false;
        // A failed open restores this copy, so a half-decoded header never stays behind.
        const GridHeader before = *this;
        uint8_t bytes[kHeaderSize];
        bool ok = false;
        if (detail::fileExists(sArxiu)) {
            // An existing grid only to be read is mapped read-only: nothing can change it.
            ok = m_map->MapFile(sArxiu, !fEscriure) && m_map->inside(0, kHeaderSize);
            if (ok) {
                m_map->Offset(0);
                m_map->GetRng(bytes, kHeaderSize);
                ok = decodeHeader(bytes) && cellBytes() >= 0;
            }
            // Min and Max of an existing grid are treated as valid, so later writes widen that
            // range rather than restart it.
            m_minMaxValid = true;
        } else {
            // A new file is sized from the geometry set before opening, e.g. 100 × 50 cells of 2
            // bytes give kHeaderSize + 10000 bytes; a negative size means that geometry cannot be
            // used.
            const int64_t cells = cellBytes();
            ok = cells >= 0 && m_map->MapFileNew(sArxiu, kHeaderSize + cells);
            if (ok) {
                m_magic = {'G', 'R', '1'};
                encodeHeader(bytes);
                m_map->Offset(0);
                m_map->PutRng(bytes, kHeaderSize);
            }
            // The first value written will then start the range.
            m_minMaxValid = false;
        }
        if (!ok) {
            m_map->UnMapFile();
            static_cast<GridHeader&>(*this) = before;
            return false;
        }
        m_path = sArxiu;
        // UnMapFile never resets the cursor, so it is placed on the first cell here.
        m_map->Offset(kHeaderSize);
        m_open = true;
        return true;
    } catch (...) {
        // Any exception while mapping or coding leaves nothing mapped.
        m_map->UnMapFile();
        return false;
    }
}

bool clsDatFileMem::CopiarCapçalera(const GridHeader& oRaster) {
    copyGeometryFrom(oRaster);
    return true;
}

bool clsDatFileMem::seekCell(int32_t c, int32_t r) {
    // The header may have been changed since opening: offsets only from a sane one.
    if (cellBytes() < 0 || c < 0 || c >= m_width || r < 0 || r >= m_height)
        return false;
    // Cells are stored row by row, e.g. c 2, r 1 in a 10-wide grid of 4-byte cells lands at
    // kHeaderSize + (10 + 2) × 4 = kHeaderSize + 48.
    m_map->Offset(kHeaderSize + (static_cast<int64_t>(r) * m_width + c) * m_bytesPerPixel);
    return true;
}

bool clsDatFileMem::Posicio(int32_t& x, int32_t& y, bool fUTM) {
    if (!m_open)
        return false;
    if (fUTM) {
        int32_t c = 0;
        int32_t r = 0;
        // With fUTM the arguments are map coordinates, turned into a column from m_x1 and m_dx and
        // a row from m_y1 and m_dy; the caller's x and y then hold those cell indexes.
        if (!detail::mapToCell(x, m_x1, m_dx, c) || !detail::mapToCell(y, m_y1, m_dy, r))
            return false;
        x = c;
        y = r;
    }
    return seekCell(x, y);
}

bool clsDatFileMem::positionFromOptional(std::optional<double> x, std::optional<double> y,
                                         bool fUTM) {
    // Without both coordinates the cursor stays where it is, so calls can walk the grid cell after
    // cell.
    if (!x || !y)
        return true;
    int32_t ix = 0;
    int32_t iy = 0;
    // Coordinates that do not fit an int32 fail instead of wrapping.
    if (!detail::toInt32(*x, ix) || !detail::toInt32(*y, iy))
        return false;
    return Posicio(ix, iy, fUTM);
}

bool clsDatFileMem::Llegir(double& nValor, std::optional<double> x, std::optional<double> y,
                           bool fUTM) {
    if (!m_open || !positionFromOptional(x, y, fUTM))
        return false;
    const detail::CellCodec codec(m_bytesPerPixel, m_multiplier, m_offset);
    // The whole cell must lie inside the mapping; GetRng then copies it and advances the cursor to
    // the next cell.
    if (!codec.decodable() || !m_map->inside(m_map->Offset(), m_bytesPerPixel))
        return false;
    uint8_t cell[8];
    m_map->GetRng(cell, m_bytesPerPixel);
    nValor = codec.decode(cell);
    return true;
}

void clsDatFileMem::noteValue(double v) {
    // A value that is not a number has no place in a range: it would stick as Min or Max.
    if (v == m_noData || std::isnan(v))
        return;
    // The first value that counts sets both ends of the range.
    if (!m_minMaxValid) {
        m_min = m_max = v;
        m_minMaxValid = true;
        return;
    }
    if (v < m_min)
        m_min = v;
    if (v > m_max)
        m_max = v;
}

bool clsDatFileMem::Escriure(double nValor, std::optional<double> x, std::optional<double> y,
                             bool fUTM) {
    // A read-only mapping is refused here, because PutRng would otherwise ignore the write without
    // telling.
    if (!m_open || m_map->ReadOnly() || !positionFromOptional(x, y, fUTM))
        return false;
    if (!m_map->inside(m_map->Offset(), m_bytesPerPixel))
        return false;
    // Min and Max follow only values that reached the file.
    uint8_t cell[8];
    if (!detail::CellCodec(m_bytesPerPixel, m_multiplier, m_offset).encode(nValor, cell))
        return false;
    // PutRng advances the cursor by one cell, as a read does.
    m_map->PutRng(cell, m_bytesPerPixel);
    noteValue(nValor);
    return true;
}

bool clsDatFileMem::Tancar() {
    if (!m_open)
        return false;
    uint8_t bytes[kHeaderSize];
    encodeHeader(bytes);
    // Writing the same bytes would still dirty the mapped page and touch the
    // file's modification time: an unchanged header is left alone.
    if (!m_map->ReadOnly() && (!m_map->inside(0, kHeaderSize) ||
                               std::memcmp(m_map->BaseAddress(), bytes, kHeaderSize) != 0)) {
        // The cursor is kept across the header write.
        const int64_t offset = m_map->Offset();
        m_map->Offset(0);
        m_map->PutRng(bytes, kHeaderSize);
        m_map->Offset(offset);
    }
    m_map->UnMapFile();
    m_open = false;
    return true;
}

bool clsDatFileMem::readRowRaw(int32_t row0, int32_t rows, uint8_t* out) const {
    // Rows are copied straight from the mapping without moving the cursor, e.g. row0 3 of a
    // 100-wide grid of 2-byte cells starts at kHeaderSize + 600.
    const int64_t offset = kHeaderSize + static_cast<int64_t>(row0) * m_width * m_bytesPerPixel;
    const int64_t size = static_cast<int64_t>(rows) * m_width * m_bytesPerPixel;
    if (!m_map->inside(offset, size))
        return false;
    std::memcpy(out, m_map->BaseAddress() + offset, static_cast<std::size_t>(size));
    return true;
}

bool clsDatFileMem::readRowValues(int32_t row0, int32_t rows, double* out) const {
    const int64_t offset = kHeaderSize + static_cast<int64_t>(row0) * m_width * m_bytesPerPixel;
    const int64_t cells = static_cast<int64_t>(rows) * m_width;
    if (!m_map->inside(offset, cells * m_bytesPerPixel))
        return false;
    // Cells are decoded directly from the mapped bytes, with no intermediate buffer.
    detail::decodeCells(detail::CellCodec(m_bytesPerPixel, m_multiplier, m_offset),
                        m_map->BaseAddress() + offset, static_cast<std::size_t>(cells), out);
    return true;
}

}  // namespace tervex
