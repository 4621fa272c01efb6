#include "tervex/clsDatFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "CellCodec.h"
#include "FileUtil.h"
#include "GridMath.h"

namespace tervex {

clsDatFile::clsDatFile() = default;

clsDatFile::~clsDatFile() {
    Tancar();
}

bool clsDatFile::Inicialitza(const std::string& sArxiu, bool fEscriure) {
    if (m_open || sArxiu.empty())
        return false;
    const GridHeader before = *this;
    const bool existed = detail::fileExists(sArxiu);
    // An existing grid only to be read is never opened for writing: nothing can change it.
    bool readOnly = existed && !fEscriure;
    int fd = readOnly ? ::open(sArxiu.c_str(), O_RDONLY | O_CLOEXEC)
                      : ::open(sArxiu.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && existed && !readOnly) {
        fd = ::open(sArxiu.c_str(), O_RDONLY | O_CLOEXEC);
        readOnly = true;
    }
    if (fd < 0)
        return false;
    uint8_t bytes[kHeaderSize];
    bool ok = false;
    if (existed) {
        ok = detail::readAt(fd, bytes, kHeaderSize, 0) && decodeHeader(bytes) && cellBytes() >= 0;
    } else {
        m_magic = {'G', 'R', '1'};
        encodeHeader(bytes);
        ok = detail::writeAt(fd, bytes, kHeaderSize, 0);
    }
    if (!ok) {
        ::close(fd);
        static_cast<GridHeader&>(*this) = before;
        return false;
    }
    m_fd = fd;
    m_readOnly = readOnly;
    m_minMaxValid = existed;
    m_path = sArxiu;
    m_pos = kHeaderSize;
    m_open = true;
    return true;
}

int64_t clsDatFile::cellBytes() const {
    return detail::gridCellBytes(m_width, m_height, m_bytesPerPixel);
}

bool clsDatFile::CopiarCapçalera(const GridHeader& oRaster) {
    copyGeometryFrom(oRaster);
    return true;
}

bool clsDatFile::seekCell(int32_t c, int32_t r) {
    // The header may have been changed since opening: offsets only from a sane one.
    if (cellBytes() < 0 || c < 0 || c >= m_width || r < 0 || r >= m_height)
        return false;
    m_pos = kHeaderSize + (static_cast<int64_t>(r) * m_width + c) * m_bytesPerPixel;
    return true;
}

bool clsDatFile::Posicio(int32_t& x, int32_t& y, bool fUTM) {
    if (!m_open)
        return false;
    if (fUTM) {
        int32_t c = 0;
        int32_t r = 0;
        if (!detail::mapToCell(x, m_x1, m_dx, c) || !detail::mapToCell(y, m_y1, m_dy, r))
            return false;
        x = c;
        y = r;
    }
    return seekCell(x, y);
}

bool clsDatFile::positionFromOptional(std::optional<double> x, std::optional<double> y, bool fUTM) {
    if (!x || !y)
        return true;
    int32_t ix = 0;
    int32_t iy = 0;
    if (!detail::toInt32(*x, ix) || !detail::toInt32(*y, iy))
        return false;
    return Posicio(ix, iy, fUTM);
}

bool clsDatFile::Llegir(double& nValor, std::optional<double> x, std::optional<double> y,
                        bool fUTM) {
    if (!m_open || !positionFromOptional(x, y, fUTM))
        return false;
    const detail::CellCodec codec(m_bytesPerPixel, m_multiplier, m_offset);
    uint8_t cell[8];
    if (!codec.decodable() ||
        !detail::readAt(m_fd, cell, static_cast<std::size_t>(m_bytesPerPixel), m_pos)) {
        return false;
    }
    nValor = codec.decode(cell);
    m_pos += m_bytesPerPixel;
    return true;
}

void clsDatFile::noteValue(double v) {
    // A value that is not a number has no place in a range: it would stick as Min or Max.
    if (v == m_noData || std::isnan(v))
        return;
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

bool clsDatFile::Escriure(double nValor, std::optional<double> x, std::optional<double> y,
                          bool fUTM) {
    if (!m_open || m_readOnly || !positionFromOptional(x, y, fUTM))
        return false;
    // Min and Max follow only values that reached the file.
    uint8_t cell[8];
    if (!detail::CellCodec(m_bytesPerPixel, m_multiplier, m_offset).encode(nValor, cell))
        return false;
    if (!detail::writeAt(m_fd, cell, static_cast<std::size_t>(m_bytesPerPixel), m_pos))
        return false;
    noteValue(nValor);
    m_pos += m_bytesPerPixel;
    return true;
}

bool clsDatFile::writeHeader() {
    uint8_t bytes[kHeaderSize];
    encodeHeader(bytes);
    // A header that would not change is left alone, so that grids only read
    // keep their modification time.
    uint8_t stored[kHeaderSize];
    if (detail::readAt(m_fd, stored, kHeaderSize, 0) &&
        std::memcmp(stored, bytes, kHeaderSize) == 0)
        return true;
    return detail::writeAt(m_fd, bytes, kHeaderSize, 0);
}

bool clsDatFile::Tancar() {
    if (!m_open)
        return false;
    // The object ends closed whatever happens, but a header that did not reach the file (or a
    // close that reports a lost write) answers false: the grid on disk is not what was written.
    const bool written = m_readOnly || writeHeader();
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    m_open = false;
    m_readOnly = false;
    return written && closed;
}

void clsDatFile::raiseAfterRow(int32_t row) const {
    if (m_afterRow)
        m_afterRow(row);
}

bool clsDatFile::readRowRaw(int32_t row0, int32_t rows, uint8_t* out) const {
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_width) *
                             static_cast<std::size_t>(m_bytesPerPixel);
    const int64_t offset = kHeaderSize + static_cast<int64_t>(row0) * m_width * m_bytesPerPixel;
    return detail::readAt(m_fd, out, size, offset);
}

bool clsDatFile::readRowValues(int32_t row0, int32_t rows, double* out) const {
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_width);
    std::vector<uint8_t> raw(cells * static_cast<std::size_t>(m_bytesPerPixel));
    if (!readRowRaw(row0, rows, raw.data()))
        return false;
    detail::decodeCells(detail::CellCodec(m_bytesPerPixel, m_multiplier, m_offset), raw.data(),
                        cells, out);
    return true;
}

}  // namespace tervex
