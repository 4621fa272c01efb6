#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BackgroundWriter.h"
#include "CellCodec.h"
#include "MiraMonPalette.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"
#include "tervex/clsDatFileMem.h"
#include "tervex/clsVector.h"

namespace tervex::detail {

/// The whole-grid passes behind the conversion methods of the grid and bitmap classes. They
/// give exactly the results of the cell-by-cell rules, but read and write rows in blocks and
/// share the rows of a block between the cores. New outputs are written under a temporary
/// name and renamed into place only when complete.
class Passes {
public:
    template <typename Grid>
    static std::unique_ptr<clsBitmap> colour(Grid& grid, const std::string& bmpPath,
                                             const std::string& palette,
                                             std::optional<double> minimum,
                                             std::optional<double> maximum);

    template <typename Grid>
    static std::unique_ptr<clsDatFile> illumination(Grid& grid, const std::string& path,
                                                    const clsVector& sun);

    template <typename Grid>
    static bool importAscii(Grid& grid, const std::string& path);

    /// The illumination model as the shading reads it: its size, cell encoding, raw rows, and
    /// whether a path names its file.
    struct ModelRows {
        int32_t width = 0;
        int32_t height = 0;
        CellCodec codec;
        std::function<bool(int32_t row0, int32_t rows, uint8_t* raw)> read;
        std::function<bool(const std::string& path)> isFile;
    };

    /// Shades the open colour bitmap with the model into a new 24-bit bitmap at outPath.
    static std::unique_ptr<clsBitmap> shade(clsBitmap& colour, const ModelRows& model,
                                            const std::string& outPath, int32_t limit,
                                            const std::function<void(int32_t)>& afterRow,
                                            bool copyWorldFile);

    /// One colour component shaded by a model value with the given limit (the cell rule).
    static int shadeComponent(int col, double modelValue, int32_t limit);

    // Helpers shared by the passes.
    static bool readBitmapRows(const clsBitmap& bmp, int32_t row0, int32_t rows, uint8_t* out);
    static bool writeBitmapRows(clsBitmap& bmp, int32_t row0, int32_t rows, const uint8_t* data);
    static bool submitBitmapRows(BackgroundWriter& writer, clsBitmap& bmp, int32_t row0,
                                 int32_t rows, const uint8_t* data);
    static int64_t bitmapRowBytes(const clsBitmap& bmp) { return bmp.rowBytes(); }
    /// Renames the open bitmap's file to `path`; false (file removed) on failure.
    static bool commitBitmap(clsBitmap& bmp, const std::string& path);
    static void discardBitmap(std::unique_ptr<clsBitmap>& bmp);
    static void rewindBitmap(clsBitmap& bmp) { bmp.m_pos = bmp.m_dataOffset; }
    static const detail::Palette& palette(const clsBitmap& bmp);

    /// Whether the file holds every cell (or pixel row) its header announces, and for grids
    /// whether their scaling can be undone; checked before a pass sizes its buffers from a
    /// header that may be damaged.
    static bool cellsReadable(const clsDatFile& grid);
    static bool cellsReadable(const clsDatFileMem& grid);
    static bool pixelsPresent(const clsBitmap& bmp);

    /// Whether `path` names the grid's own file: an output there would replace the input the
    /// pass reads.
    static bool isFileOf(const clsDatFile& grid, const std::string& path);
    static bool isFileOf(const clsDatFileMem& grid, const std::string& path);

    // Cell storage of the two grid kinds for the import: resize to `cellBytes` bytes of zero
    // cells, and write raw cells at a byte offset from the first cell.
    static bool prepareCells(clsDatFile& grid, int64_t cellBytes);
    static bool prepareCells(clsDatFileMem& grid, int64_t cellBytes);
    static bool writeCells(clsDatFile& grid, int64_t offset, const uint8_t* data, std::size_t size);
    static bool writeCells(clsDatFileMem& grid, int64_t offset, const uint8_t* data,
                           std::size_t size);
};

}  // namespace tervex::detail
