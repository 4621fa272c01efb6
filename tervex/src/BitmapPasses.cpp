/*
 * Gives the passes access to the private state of clsBitmap, clsDatFile and clsDatFileMem: row
 * reads and writes at file offsets, checks that every cell or pixel is present, and the steps that
 * finish or drop a bitmap written under a temporary name. In all three bitmap row functions, row r
 * starts at m_dataOffset + r x rowBytes, and a block of n rows is n x rowBytes bytes.
 */
#include <unistd.h>

#include <cstdio>

#include "CellCodec.h"
#include "FileUtil.h"
#include "Passes.h"
#include "clsMapFile.h"

namespace tervex::detail {

bool Passes::readBitmapRows(const clsBitmap& bmp, int32_t row0, int32_t rows, uint8_t* out) {
    const int64_t rowBytes = bmp.rowBytes();
    return readAt(bmp.m_fd, out, static_cast<std::size_t>(rowBytes * rows),
                  bmp.m_dataOffset + rowBytes * row0);
}

bool Passes::writeBitmapRows(clsBitmap& bmp, int32_t row0, int32_t rows, const uint8_t* data) {
    const int64_t rowBytes = bmp.rowBytes();
    return writeAt(bmp.m_fd, data, static_cast<std::size_t>(rowBytes * rows),
                   bmp.m_dataOffset + rowBytes * row0);
}

bool Passes::submitBitmapRows(BackgroundWriter& writer, clsBitmap& bmp, int32_t row0, int32_t rows,
                              const uint8_t* data) {
    const int64_t rowBytes = bmp.rowBytes();
    return writer.submit(bmp.m_fd, data, static_cast<std::size_t>(rowBytes * rows),
                         bmp.m_dataOffset + rowBytes * row0);
}

bool Passes::commitBitmap(clsBitmap& bmp, const std::string& path) {
    // On a failed rename the temporary file is removed, so nothing is left under the temporary
    // name. After a successful rename the path is updated, the world file is looked up for the new
    // name, and the read position returns to the first pixel row.
    if (std::rename(bmp.m_path.c_str(), path.c_str()) != 0) {
        std::remove(bmp.m_path.c_str());
        return false;
    }
    bmp.m_path = path;
    bmp.findWorldFile();
    bmp.m_pos = bmp.m_dataOffset;
    return true;
}

void Passes::discardBitmap(std::unique_ptr<clsBitmap>& bmp) {
    if (!bmp)
        return;
    const std::string path = bmp->m_path;
    const bool wasOpen = bmp->IsOpen();
    // The bitmap is closed before its file is removed. The file is removed only when it was open
    // and has a path.
    bmp->Tancar();
    if (wasOpen && !path.empty())
        std::remove(path.c_str());
    bmp.reset();
}

bool Passes::cellsReadable(const clsDatFile& grid) {
    const int64_t cells = grid.cellBytes();
    // The file must hold the header plus every cell, and the codec must be able to decode them; a
    // negative cell size answers false.
    return grid.m_open && cells >= 0 && fileSize(grid.m_fd) >= GridHeader::kHeaderSize + cells &&
           CellCodec(grid.m_bytesPerPixel, grid.m_multiplier, grid.m_offset).decodable();
}

bool Passes::cellsReadable(const clsDatFileMem& grid) {
    const int64_t cells = grid.cellBytes();
    return grid.m_open && cells >= 0 &&
           grid.m_map->MappedSize() >= GridHeader::kHeaderSize + cells &&
           CellCodec(grid.m_bytesPerPixel, grid.m_multiplier, grid.m_offset).decodable();
}

bool Passes::pixelsPresent(const clsBitmap& bmp) {
    return bmp.m_open && fileSize(bmp.m_fd) >= bmp.m_dataOffset + bmp.rowBytes() * bmp.m_height;
}

bool Passes::isFileOf(const clsDatFile& grid, const std::string& path) {
    return namesOpenFile(path, grid.m_fd);
}

bool Passes::isFileOf(const clsDatFileMem& grid, const std::string& path) {
    // A memory-mapped grid is compared by path name, while a clsDatFile is compared with the file
    // behind its open descriptor.
    return sameFile(path, grid.m_path);
}

const Palette& Passes::palette(const clsBitmap& bmp) {
    return bmp.m_palette;
}

}  // namespace tervex::detail
