#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tervex/GridHeader.h"
#include "tervex/clsVector.h"

namespace tervex {

class clsBitmap;
namespace detail {
class Passes;
}

/// A GR1 elevation grid file (or any single-valued raster such as an illumination model):
/// a 165-byte header followed by the cells, rows from south to north, columns from west to
/// east. `Inicialitza` opens an existing file or creates a new one from the header properties;
/// `Posicio`, `Llegir` and `Escriure` position on a cell by index or by map coordinates and
/// read or write values through the scaling raw / Multiplier + Offset (stored values are
/// clamped to the cell encoding and rounded halves to even); `Tancar` writes the header back.
/// No method throws: failures answer false or an empty pointer. Objects are used by one thread
/// at a time. Destroying an open grid closes it as `Tancar` does. An existing file is opened
/// for reading only unless fEscriure asks for writing (a new file is always written), and so is
/// a file the user may only read; then writes answer false and the header is not written back.
class clsDatFile : public GridHeader {
public:
    clsDatFile();
    ~clsDatFile();
    clsDatFile(const clsDatFile&) = delete;
    clsDatFile& operator=(const clsDatFile&) = delete;

    bool Inicialitza(const std::string& sArxiu, bool fEscriure = false);
    /// Copies position, size, cell size, Max, Min, Multiplier, Offset and Comment of oRaster.
    bool CopiarCapçalera(const GridHeader& oRaster);
    bool CopiarCapcalera(const GridHeader& oRaster) { return CopiarCapçalera(oRaster); }
    /// Moves to cell (x, y); with fUTM x and y are whole map coordinates and are replaced by
    /// the column and row they fall in. False (position unchanged) outside the grid.
    bool Posicio(int32_t& x, int32_t& y, bool fUTM = false);
    /// Reads the value at (x, y) when both are given, else at the current position, and
    /// advances to the next cell. nValor is left unchanged on failure.
    bool Llegir(double& nValor, std::optional<double> x = std::nullopt,
                std::optional<double> y = std::nullopt, bool fUTM = false);
    /// Writes nValor at (x, y) when both are given, else at the current position, moving Min
    /// and Max (NoData excluded), and advances to the next cell.
    bool Escriure(double nValor, std::optional<double> x = std::nullopt,
                  std::optional<double> y = std::nullopt, bool fUTM = false);
    /// Writes the header back and closes the file. False when the grid was not open, or when
    /// the header could not be written (the object is closed all the same).
    bool Tancar();

    /// Colours the grid into a new 8-bit bitmap sBMP with the MiraMon palette sPAL, stretching
    /// [nMinim, nMaxim] (default Min and Max) over the 256 entries, and writes its world file
    /// ("bpw"). The bitmap is written whole under a temporary name and renamed into place, so
    /// a failure leaves no partial file and keeps any earlier one. Nothing when the bitmap or
    /// its world file would replace the grid or the palette. Returns the open bitmap on its
    /// first pixel, or nothing.
    std::unique_ptr<clsBitmap> Convertir_a_BMP(const std::string& sBMP, const std::string& sPAL,
                                               std::optional<double> nMinim = std::nullopt,
                                               std::optional<double> nMaxim = std::nullopt);
    /// Computes the illumination model for the sun direction vSol into a new grid sArxiu
    /// (100 x cosine of the angle between the terrain normal and vSol, Multiplier 100).
    /// Any existing file at sArxiu is replaced only when the model is complete, and never when
    /// it is this grid's own file. Returns the open model on its first cell, or nothing.
    std::unique_ptr<clsDatFile> Generar_Model_Iluminacio(const std::string& sArxiu,
                                                         const clsVector& vSol);
    /// Fills this open grid from an ESRI ASCII grid. The header is read by keyword in any order
    /// (ncols, nrows, xllcorner or xllcenter, yllcorner or yllcenter, cellsize or dx and dy,
    /// an optional nodata_value), or, when other keywords stand there, as six lines by position.
    /// The values follow, northern row first, separated by any white space. The grid takes the
    /// text grid's size, place, cell sizes and NoData; values are stored through the grid's
    /// scaling, Min and Max following them (NoData excluded). False for a missing or damaged
    /// file, a count of values that differs from the header, or a value that is not a number;
    /// the cells written until then stay written.
    bool Importar_ASCII(const std::string& sArxiu);

    /// Called after each row of Convertir_a_BMP, Generar_Model_Iluminacio and Importar_ASCII
    /// with the number of rows done so far (1 after the first row).
    void SetAfterRow(std::function<void(int32_t iRow)> callback) {
        m_afterRow = std::move(callback);
    }

    bool IsOpen() const { return m_open; }
    const std::string& Path() const { return m_path; }

private:
    friend class detail::Passes;
    friend class clsBitmap;

    bool open(const std::string& path);
    bool seekCell(int32_t c, int32_t r);
    bool positionFromOptional(std::optional<double> x, std::optional<double> y, bool fUTM);
    void noteValue(double v);
    void raiseAfterRow(int32_t row) const;
    bool writeHeader();
    /// Reads rows [row0, row0 + rows) as values, row after row.
    bool readRowValues(int32_t row0, int32_t rows, double* out) const;
    /// Reads rows [row0, row0 + rows) as raw cells.
    bool readRowRaw(int32_t row0, int32_t rows, uint8_t* out) const;
    /// Size in bytes of the cells the header announces, or -1 when the header is not sane.
    int64_t cellBytes() const;

    int m_fd = -1;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_minMaxValid = false;
    int64_t m_pos = 0;
    std::string m_path;
    std::function<void(int32_t)> m_afterRow;
};

}  // namespace tervex
