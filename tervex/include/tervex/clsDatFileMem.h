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
class clsDatFile;
class clsMapFile;
namespace detail {
class Passes;
}

/// The same GR1 grid as `clsDatFile` (same header, cells and methods, files interchangeable),
/// held in a memory-mapped file. A new file is created at its full size
/// (165 + Width x Height x BytesPerPixel bytes, all cells raw 0), so Width and Height must be
/// set before `Inicialitza`. It also shades a colour bitmap with the model it holds
/// (`Iluminar_BMP`). Its conversions raise no events. No method throws.
class clsDatFileMem : public GridHeader {
public:
    clsDatFileMem();
    ~clsDatFileMem();
    clsDatFileMem(const clsDatFileMem&) = delete;
    clsDatFileMem& operator=(const clsDatFileMem&) = delete;

    /// Like clsDatFile::Inicialitza: an existing file is mapped for reading only unless
    /// fEscriure asks for writing; then writes answer false and the header is left alone.
    bool Inicialitza(const std::string& sArxiu, bool fEscriure = false);
    bool CopiarCapçalera(const GridHeader& oRaster);
    bool CopiarCapcalera(const GridHeader& oRaster) { return CopiarCapçalera(oRaster); }
    bool Posicio(int32_t& x, int32_t& y, bool fUTM = false);
    bool Llegir(double& nValor, std::optional<double> x = std::nullopt,
                std::optional<double> y = std::nullopt, bool fUTM = false);
    bool Escriure(double nValor, std::optional<double> x = std::nullopt,
                  std::optional<double> y = std::nullopt, bool fUTM = false);
    bool Tancar();

    std::unique_ptr<clsBitmap> Convertir_a_BMP(const std::string& sBMP, const std::string& sPAL,
                                               std::optional<double> nMinim = std::nullopt,
                                               std::optional<double> nMaxim = std::nullopt);
    std::unique_ptr<clsDatFile> Generar_Model_Iluminacio(const std::string& sArxiu,
                                                         const clsVector& vSol);
    /// Fills this open grid from an ESRI ASCII grid as clsDatFile::Importar_ASCII does; the
    /// mapping is resized to the new size.
    bool Importar_ASCII(const std::string& sArxiu);
    /// Shades the colour bitmap sEntrada with the illumination model this grid holds into a new
    /// 24-bit bitmap sSortida. Each colour component col with model value s (rounded) and limit
    /// L becomes col + e x col when d < 0 and col + e x (255 - col) otherwise, where
    /// d = round(L / 100 x (s - 50)) and e = d / 50, rounded and kept within 0..255, for any
    /// limit (a cell facing away from the sun under a large limit turns black instead of making
    /// the whole pass fail). No world file is written. Nothing is written when sSortida names
    /// this grid's file.
    std::unique_ptr<clsBitmap> Iluminar_BMP(const std::string& sEntrada,
                                            const std::string& sSortida, int32_t iLimit = 30);

    /// Kept for interface parity; no operation raises it.
    void SetProgres(std::function<void(int16_t iValor)> callback) {
        m_progres = std::move(callback);
    }

    bool IsOpen() const { return m_open; }
    const std::string& Path() const { return m_path; }

private:
    friend class detail::Passes;

    bool seekCell(int32_t c, int32_t r);
    bool positionFromOptional(std::optional<double> x, std::optional<double> y, bool fUTM);
    void noteValue(double v);
    void raiseAfterRow(int32_t) const {}
    bool readRowValues(int32_t row0, int32_t rows, double* out) const;
    /// Reads rows [row0, row0 + rows) as raw cells.
    bool readRowRaw(int32_t row0, int32_t rows, uint8_t* out) const;
    int64_t cellBytes() const;

    std::unique_ptr<clsMapFile> m_map;
    bool m_open = false;
    bool m_minMaxValid = false;
    std::string m_path;
    std::function<void(int16_t)> m_progres;
};

}  // namespace tervex
