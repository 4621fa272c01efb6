/*
 * Reads and writes uncompressed BMP pictures, one palette index or three colour bytes per pixel,
 * through a file descriptor and a byte cursor. Dimensions, type and palette file are set while
 * closed; the setters ignore calls on an open picture. Inicialitza then either checks an existing
 * header or writes a new one. Posicio places the cursor from a column and row, or from map
 * coordinates through the world file found beside the picture. Each read or write advances the
 * cursor by one pixel, and NovaLinia steps over row padding, so pixels can be streamed row after
 * row.
 */
#include "tervex/clsBitmap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "FileUtil.h"
#include "GridMath.h"
#include "MiraMonPalette.h"

namespace tervex {
namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
constexpr int kPaletteBytes = 1024;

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

bool inByteRange(int16_t v) {
    return v >= 0 && v <= 255;
}

}  // namespace

clsBitmap::clsBitmap() : m_worldFile(std::make_unique<clsWorldFile>()) {}

clsBitmap::~clsBitmap() {
    Tancar();
}

void clsBitmap::TipusBMP(eTipusBMP eValor) {
    if (!m_open)
        m_tipus = eValor;
}

void clsBitmap::Width(int32_t iValor) {
    if (!m_open)
        m_width = iValor;
}

void clsBitmap::Height(int32_t iValor) {
    if (!m_open)
        m_height = iValor;
}

void clsBitmap::PaletaMiramon(const std::string& sArxiu) {
    if (!m_open)
        m_paletteFile = sArxiu;
}

std::array<uint8_t, 3> clsBitmap::PaletteEntry(uint8_t index) const {
    const auto& e = m_palette[index];
    return {e[2], e[1], e[0]};
}

int64_t clsBitmap::rowBytes() const {
    const int64_t bytes = static_cast<int64_t>(m_width) * (m_bitsPerPixel / 8);
    // Rows are padded to a multiple of four bytes: width 10 at 24 bits gives 30 bytes, stored as
    // 32.
    return (bytes + 3) / 4 * 4;
}

bool clsBitmap::writeNewHeader() {
    m_bitsPerPixel = m_tipus == BMP_256 ? 8 : 24;
    // 54 header bytes, plus 1024 for a 256-entry palette of four bytes each: 1078 for 8-bit
    // pictures, 54 for 24-bit ones.
    m_dataOffset = kFileHeader + kInfoHeader + (m_bitsPerPixel == 8 ? kPaletteBytes : 0);
    const int64_t imageSize = rowBytes() * m_height;
    // The file size is stored in 32 bits, so a picture whose header plus rows would exceed that
    // cannot be created.
    if (imageSize + m_dataOffset > 0xFFFFFFFFLL)
        return false;  // beyond what the header can hold
    std::array<uint8_t, kFileHeader + kInfoHeader + kPaletteBytes> bytes{};
    bytes[0] = 'B';
    bytes[1] = 'M';
    put<uint32_t>(bytes.data(), 2, static_cast<uint32_t>(imageSize + m_dataOffset));
    put<uint32_t>(bytes.data(), 10, static_cast<uint32_t>(m_dataOffset));
    put<uint32_t>(bytes.data(), 14, kInfoHeader);
    put<int32_t>(bytes.data(), 18, m_width);
    put<int32_t>(bytes.data(), 22, m_height);
    put<uint16_t>(bytes.data(), 26, 1);
    put<uint16_t>(bytes.data(), 28, static_cast<uint16_t>(m_bitsPerPixel));
    put<uint32_t>(bytes.data(), 34, static_cast<uint32_t>(imageSize));
    if (m_bitsPerPixel == 8 && m_paletteLoaded) {
        for (std::size_t i = 0; i < 256; ++i) {
            // Each palette entry takes four bytes in the file; only the first three are copied and
            // the fourth stays zero.
            std::memcpy(bytes.data() + 54 + 4 * i, m_palette[i].data(), 3);
        }
    }
    // Without a loaded palette the palette area is not written and reads as zeros.
    const auto length =
        static_cast<std::size_t>(m_bitsPerPixel == 8 && !m_paletteLoaded ? 54 : m_dataOffset);
    return detail::writeAt(m_fd, bytes.data(), length, 0);
}

bool clsBitmap::readHeader(bool wholeFile) {
    uint8_t bytes[54];
    if (!detail::readAt(m_fd, bytes, sizeof bytes, 0))
        return false;
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const auto dataOffset = get<uint32_t>(bytes, 10);
    const auto infoSize = get<uint32_t>(bytes, 14);
    const auto width = get<int32_t>(bytes, 18);
    const auto height = get<int32_t>(bytes, 22);
    const auto bits = get<uint16_t>(bytes, 28);
    const auto compression = get<uint32_t>(bytes, 30);
    const auto coloursUsed = get<uint32_t>(bytes, 46);
    // Only what this class can walk correctly: bottom-up, uncompressed, 8 or 24 bits.
    if (infoSize < 40 || infoSize > 1024 || width <= 0 || height <= 0 || compression != 0 ||
        (bits != 8 && bits != 24) || dataOffset < kFileHeader + infoSize) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bits;
    m_dataOffset = dataOffset;
    // The rows must fit in what the header format can address (so no pixel offset overflows),
    // and a file only to be read must hold them all. Compared by division: the product of a
    // damaged header's row size and height does not fit in 64 bits.
    const int64_t limit = wholeFile ? detail::fileSize(m_fd) : 0xFFFFFFFFLL;
    // Example: offset 54, row 32 bytes, height 10 needs a limit of at least 374, since (374 − 54)
    // / 32 = 10. rowBytes is at least 4 here, so the division is defined.
    if (limit < m_dataOffset || (limit - m_dataOffset) / rowBytes() < m_height)
        return false;
    if (bits == 8) {
        const int64_t paletteStart = kFileHeader + static_cast<int64_t>(infoSize);
        // A colour count of 0 or above 256 means a full palette. The count is further capped by
        // the room between the info header and the pixel data: with a 40-byte info header and
        // offset 1078, that is (1078 − 54) / 4 = 256.
        int64_t entries = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
        entries = std::min<int64_t>(entries, (m_dataOffset - paletteStart) / 4);
        if (entries > 0) {
            std::vector<uint8_t> table(static_cast<std::size_t>(entries) * 4);
            if (!detail::readAt(m_fd, table.data(), table.size(), paletteStart))
                return false;
            m_palette = {};
            for (std::size_t i = 0; i < static_cast<std::size_t>(entries); ++i) {
                // The entries are kept in file byte order; PaletteEntry reverses them and
                // LlegirRGB reads byte 0 as blue.
                std::memcpy(m_palette[i].data(), table.data() + 4 * i, 3);
            }
            m_paletteLoaded = true;
        }
    }
    return true;
}

void clsBitmap::findWorldFile() {
    m_worldFile = std::make_unique<clsWorldFile>();
    m_worldFound = false;
    std::string path = clsWorldFile::PathFor(m_path, "bpw");
    if (!detail::fileExists(path))
        path = clsWorldFile::PathFor(m_path, "bmpw");
    if (detail::fileExists(path))
        m_worldFound = m_worldFile->Accio(path, true);
}

bool clsBitmap::Inicialitza(const std::string& sArxiu, bool fEscriure) {
    try {
        if (sArxiu.empty() || m_open)
            return false;
        const bool existed = detail::fileExists(sArxiu);
        // A new picture can only be created once width and height have been set.
        if (!existed && (m_width <= 0 || m_height <= 0))
            return false;
        m_paletteLoaded = false;
        m_palette = {};
        if (!m_paletteFile.empty()) {
            // A palette file, when set, replaces the palette before opening. For an existing 8-bit
            // picture, a palette in its header replaces it again.
            if (!detail::loadMiraMonPalette(m_paletteFile, m_palette))
                return false;
            m_paletteLoaded = true;
        }
        // An existing picture only to be read is never opened for writing.
        bool readOnly = existed && !fEscriure;
        int fd = readOnly ? ::open(sArxiu.c_str(), O_RDONLY | O_CLOEXEC)
                          : ::open(sArxiu.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // When an existing file cannot be opened for writing, it is opened read-only instead.
        // readHeader is then told the file must hold every row.
        if (fd < 0 && existed && !readOnly) {
            fd = ::open(sArxiu.c_str(), O_RDONLY | O_CLOEXEC);
            readOnly = true;
        }
        if (fd < 0)
            return false;
        m_fd = fd;
        m_path = sArxiu;
        const bool ok = existed ? readHeader(readOnly) : writeNewHeader();
        if (!ok) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        // From here on the type follows the file's bit depth, not the value set before opening.
        m_tipus = m_bitsPerPixel == 8 ? BMP_256 : BMP_24bits;
        m_padding =
            static_cast<int>(rowBytes() - static_cast<int64_t>(m_width) * (m_bitsPerPixel / 8));
        m_pos = m_dataOffset;
        findWorldFile();
        m_open = true;
        return true;
    } catch (...) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return false;
    }
}

bool clsBitmap::Posicio(int32_t& x, int32_t& y, bool fUTM) {
    if (!m_open)
        return false;
    if (fUTM && WorldFile() != nullptr) {
        int32_t c = 0;
        int32_t fromTop = 0;
        // Columns and rows are counted from the picture's outer corner, half a pixel from the
        // centre of the upper-left pixel that the world file holds.
        if (!detail::mapToCell(x, m_worldFile->CornerX(), m_worldFile->dx(), c) ||
            !detail::mapToCell(y, m_worldFile->CornerY(), m_worldFile->dy(), fromTop)) {
            return false;
        }
        x = c;
        // Map rows count downward from the top, while file rows are stored bottom-up, so row
        // fromTop becomes file row height − fromTop − 1.
        y = static_cast<int32_t>(static_cast<int64_t>(m_height) - fromTop - 1);
    }
    if (x < 0 || x >= m_width || y < 0 || y >= m_height)
        return false;
    m_pos = m_dataOffset + static_cast<int64_t>(y) * rowBytes() +
            static_cast<int64_t>(x) * (m_bitsPerPixel / 8);
    return true;
}

bool clsBitmap::positionFromOptional(std::optional<double> x, std::optional<double> y, bool fUTM) {
    // Without both coordinates, the cursor is left where the previous call put it.
    if (!x || !y)
        return true;
    int32_t ix = 0;
    int32_t iy = 0;
    if (!detail::toInt32(*x, ix) || !detail::toInt32(*y, iy))
        return false;
    return Posicio(ix, iy, fUTM);
}

bool clsBitmap::Escriure(int16_t iValor, std::optional<double> x, std::optional<double> y,
                         bool fUTM) {
    if (!m_open || !inByteRange(iValor) || !positionFromOptional(x, y, fUTM))
        return false;
    if (m_bitsPerPixel == 8) {
        const auto index = static_cast<uint8_t>(iValor);
        if (!detail::writeAt(m_fd, &index, 1, m_pos))
            return false;
        m_pos += 1;
        return true;
    }
    // In a 24-bit picture, a value is a palette index whose three stored bytes are written, so a
    // palette must have been loaded.
    if (!m_paletteLoaded)
        return false;
    if (!detail::writeAt(m_fd, m_palette[static_cast<std::size_t>(iValor)].data(), 3, m_pos))
        return false;
    m_pos += 3;
    return true;
}

bool clsBitmap::EscriureRGB(int16_t iRed, int16_t iGreen, int16_t iBlue, std::optional<double> x,
                            std::optional<double> y, bool fUTM) {
    if (!m_open || m_bitsPerPixel != 24)
        return false;
    if (!inByteRange(iRed) || !inByteRange(iGreen) || !inByteRange(iBlue))
        return false;
    if (!positionFromOptional(x, y, fUTM))
        return false;
    const uint8_t bgr[3] = {static_cast<uint8_t>(iBlue), static_cast<uint8_t>(iGreen),
                            static_cast<uint8_t>(iRed)};
    if (!detail::writeAt(m_fd, bgr, 3, m_pos))
        return false;
    m_pos += 3;
    return true;
}

bool clsBitmap::LlegirRGB(int16_t& iRed, int16_t& iGreen, int16_t& iBlue, std::optional<double> x,
                          std::optional<double> y, bool fUTM) {
    if (!m_open || !positionFromOptional(x, y, fUTM))
        return false;
    uint8_t bgr[3];
    if (m_bitsPerPixel == 8) {
        uint8_t index = 0;
        if (!detail::readAt(m_fd, &index, 1, m_pos))
            return false;
        // An index without a loaded entry reads as black, since the palette is zeroed before
        // loading.
        std::memcpy(bgr, m_palette[index].data(), 3);
        m_pos += 1;
    } else {
        if (!detail::readAt(m_fd, bgr, 3, m_pos))
            return false;
        m_pos += 3;
    }
    iBlue = bgr[0];
    iGreen = bgr[1];
    iRed = bgr[2];
    return true;
}

bool clsBitmap::Llegir(int16_t& iValor, std::optional<double> x, std::optional<double> y,
                       bool fUTM) {
    if (!m_open || m_bitsPerPixel != 8 || !positionFromOptional(x, y, fUTM))
        return false;
    uint8_t index = 0;
    if (!detail::readAt(m_fd, &index, 1, m_pos))
        return false;
    iValor = index;
    m_pos += 1;
    return true;
}

bool clsBitmap::NovaLinia(bool fMarcar) {
    if (!m_open)
        return false;
    // Rows with no padding need no step; otherwise there are 1 to 3 padding bytes to skip, or to
    // write as zeros when fMarcar is set.
    if (m_padding == 0)
        return true;
    if (fMarcar) {
        const uint8_t zeros[4] = {0, 0, 0, 0};
        if (!detail::writeAt(m_fd, zeros, static_cast<std::size_t>(m_padding), m_pos))
            return false;
    }
    m_pos += m_padding;
    return true;
}

void clsBitmap::Omplir() {
    if (!m_open)
        return;
    const int64_t row = rowBytes();
    // Zeroes about 4 MiB per write: a 32-byte row gives 131072 rows per block. A failed write
    // stops early, leaving the cursor unchanged.
    const int64_t rowsPerBlock = std::max<int64_t>(1, (4 << 20) / std::max<int64_t>(1, row));
    std::vector<uint8_t> zeros(
        static_cast<std::size_t>(row * std::min<int64_t>(rowsPerBlock, m_height)), 0);
    for (int64_t r = 0; r < m_height; r += rowsPerBlock) {
        const int64_t rows = std::min<int64_t>(rowsPerBlock, m_height - r);
        if (!detail::writeAt(m_fd, zeros.data(), static_cast<std::size_t>(rows * row),
                             m_dataOffset + r * row)) {
            return;
        }
    }
    m_pos = m_dataOffset;
}

bool clsBitmap::closeFile() {
    if (!m_open)
        return false;
    // A fresh, empty world file replaces the old one, so nothing from this picture remains after
    // closing.
    m_worldFile = std::make_unique<clsWorldFile>();
    m_worldFound = false;
    ::close(m_fd);
    m_fd = -1;
    m_open = false;
    return true;
}

bool clsBitmap::Tancar() {
    return closeFile();
}

}  // namespace tervex
