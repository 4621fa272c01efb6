// Import of ESRI ASCII grids.
//
// The header is read as AsciiHeader.h describes; then the values, northern row first. Values
// are separated by any run of spaces, tabs or line ends, as the format allows, so lines with or
// without a leading space, values wrapped over several lines and blank lines all read the same.
// A file with fewer or more values than the header announces, or with a value that is not a
// number, is refused (cells written so far stay written). Rows are parsed in chunks by all
// cores.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "AsciiHeader.h"
#include "CellCodec.h"
#include "FileUtil.h"
#include "GridMath.h"
#include "Passes.h"
#include "TextReader.h"
#include "clsMapFile.h"

namespace tervex {
namespace detail {
namespace {

constexpr std::size_t kChunk = 8u << 20;

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool parseValue(const char* begin, const char* end, double& value) {
    if (begin < end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end;
}

/// The values of one piece of text, already encoded as raw cells.
struct ParsedPart {
    std::vector<uint8_t> raw;
    std::size_t count = 0;
    double min = 0, max = 0;
    bool hasMinMax = false;
    bool failed = false;
};

void parsePart(const char* begin, const char* end, const CellCodec& codec, double noData,
               ParsedPart& part) {
    const std::size_t bpp = static_cast<std::size_t>(codec.bytes());
    part.raw.resize(static_cast<std::size_t>(end - begin) / 2 * bpp + bpp);
    const char* p = begin;
    for (;;) {
        while (p < end && isSpace(*p))
            ++p;
        if (p >= end)
            break;
        const char* token = p;
        while (p < end && !isSpace(*p))
            ++p;
        double v = 0;
        if (!parseValue(token, p, v)) {
            part.failed = true;
            return;
        }
        if (v != noData && !std::isnan(v)) {
            if (!part.hasMinMax) {
                part.min = part.max = v;
                part.hasMinMax = true;
            } else {
                part.min = std::min(part.min, v);
                part.max = std::max(part.max, v);
            }
        }
        if ((part.count + 1) * bpp > part.raw.size())
            part.raw.resize(part.raw.size() * 2);
        if (!codec.encode(v, part.raw.data() + part.count * bpp)) {
            part.failed = true;
            return;
        }
        ++part.count;
    }
    part.raw.resize(part.count * bpp);
}

}  // namespace

bool Passes::prepareCells(clsDatFile& grid, int64_t cellBytes) {
    if (grid.m_readOnly)
        return false;
    // Cutting the cells away and growing the file again leaves every cell at raw 0.
    return ::ftruncate(grid.m_fd, GridHeader::kHeaderSize) == 0 &&
           ::ftruncate(grid.m_fd, static_cast<off_t>(GridHeader::kHeaderSize + cellBytes)) == 0;
}

bool Passes::prepareCells(clsDatFileMem& grid, int64_t cellBytes) {
    // The mapping has the old size: remap the file at the new one.
    if (grid.m_map->ReadOnly() || !grid.m_map->UnMapFile())
        return false;
    const int fd = ::open(grid.m_path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, GridHeader::kHeaderSize) == 0 &&
                    ::ftruncate(fd, static_cast<off_t>(GridHeader::kHeaderSize + cellBytes)) == 0;
    ::close(fd);
    return grid.m_map->MapFile(grid.m_path) && ok;
}

bool Passes::writeCells(clsDatFile& grid, int64_t offset, const uint8_t* data, std::size_t size) {
    return writeAt(grid.m_fd, data, size, GridHeader::kHeaderSize + offset);
}

bool Passes::writeCells(clsDatFileMem& grid, int64_t offset, const uint8_t* data,
                        std::size_t size) {
    grid.m_map->Offset(GridHeader::kHeaderSize + offset);
    if (grid.m_map->ReadOnly() ||
        !grid.m_map->inside(grid.m_map->Offset(), static_cast<int64_t>(size)))
        return false;
    grid.m_map->PutRng(data, static_cast<int64_t>(size));
    return true;
}

template <typename Grid>
bool Passes::importAscii(Grid& grid, const std::string& path) {
    int fd = -1;
    try {
        if (!grid.m_open || !fileExists(path))
            return false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        TextReader reader(fd);
        AsciiHeader header;
        const bool headerOk = readAsciiHeader(reader, header);
        int32_t width = 0;
        int32_t height = 0;
        if (!headerOk || !toInt32(header.columns, width) || !toInt32(header.rows, height) ||
            width <= 0 || height <= 0) {
            ::close(fd);
            return false;
        }
        const std::size_t w = static_cast<std::size_t>(width);
        const int64_t cells = static_cast<int64_t>(width) * height;
        // Each value takes at least one character and one separator: a file too short for
        // the announced size is refused before any cell is cleared.
        const int64_t textLeft = fileSize(fd) - static_cast<int64_t>(reader.pos());
        if (textLeft < 2 * cells - 1) {
            ::close(fd);
            return false;
        }
        grid.m_width = width;
        grid.m_height = height;
        grid.m_x1 = header.x;
        grid.m_y1 = header.y;
        grid.m_dx = header.cellX;
        grid.m_dy = header.cellY;
        grid.m_noData = header.noData;
        grid.m_x2 = grid.m_x1 + width * grid.m_dx;
        grid.m_y2 = grid.m_y1 + height * grid.m_dy;
        const CellCodec codec(grid.m_bytesPerPixel, grid.m_multiplier, grid.m_offset);
        const std::size_t bpp = static_cast<std::size_t>(codec.bytes());
        if (!prepareCells(grid, cells * static_cast<int64_t>(bpp))) {
            ::close(fd);
            return false;
        }

        std::vector<uint8_t> row(w * bpp);
        std::size_t inRow = 0;
        int32_t rowsDone = 0;
        bool ok = true;
        // Moves parsed cells into rows; each full text row goes to its grid row (north first).
        auto take = [&](const ParsedPart& part) {
            std::size_t used = 0;
            while (used < part.count) {
                if (rowsDone == height)
                    return false;  // more values than cells
                const std::size_t n = std::min(part.count - used, w - inRow);
                std::copy_n(part.raw.data() + used * bpp, n * bpp, row.data() + inRow * bpp);
                used += n;
                inRow += n;
                if (inRow == w) {
                    const int64_t gridRow = height - 1 - rowsDone;
                    if (!writeCells(grid, gridRow * static_cast<int64_t>(w * bpp), row.data(),
                                    row.size()))
                        return false;
                    inRow = 0;
                    grid.raiseAfterRow(++rowsDone);
                }
            }
            return true;
        };

        const std::size_t workers = workerCount();
        std::vector<ParsedPart> parts(workers);
        while (ok) {
            reader.compact();
            reader.fill(kChunk);
            if (reader.error())
                ok = false;
            std::string& text = reader.buffer();
            if (text.empty())
                break;
            // Parse up to the last separator; a value cut by the chunk end waits for the next.
            std::size_t cut = text.size();
            if (!reader.eof()) {
                while (cut > 0 && !isSpace(text[cut - 1]))
                    --cut;
                if (cut == 0) {  // a single token longer than a chunk is no number
                    ok = false;
                    break;
                }
            }
            std::vector<std::size_t> bounds(workers + 1, cut);
            bounds[0] = 0;
            for (std::size_t i = 1; i < workers; ++i) {
                std::size_t b = std::max(bounds[i - 1], cut * i / workers);
                while (b < cut && !isSpace(text[b]))
                    ++b;
                bounds[i] = b;
            }
            parallelFor(workers, 1, [&](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end; ++i) {
                    parts[i] = ParsedPart{};
                    parsePart(text.data() + bounds[i], text.data() + bounds[i + 1], codec,
                              grid.m_noData, parts[i]);
                }
            });
            for (const ParsedPart& part : parts) {
                if (part.failed)
                    ok = false;
                if (!ok)
                    break;
                if (part.hasMinMax) {
                    grid.noteValue(part.min);
                    grid.noteValue(part.max);
                }
                if (!take(part))
                    ok = false;
            }
            reader.rewind(cut);
            if (reader.eof() && cut == text.size())
                break;
        }
        ::close(fd);
        fd = -1;
        if (!ok || rowsDone != height || inRow != 0)
            return false;
        int32_t c = 0;
        int32_t r = 0;
        grid.Posicio(c, r);
        return true;
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
}

template bool Passes::importAscii(clsDatFile&, const std::string&);
template bool Passes::importAscii(clsDatFileMem&, const std::string&);

}  // namespace detail

bool clsDatFile::Importar_ASCII(const std::string& sArxiu) {
    return detail::Passes::importAscii(*this, sArxiu);
}

bool clsDatFileMem::Importar_ASCII(const std::string& sArxiu) {
    return detail::Passes::importAscii(*this, sArxiu);
}

}  // namespace tervex
