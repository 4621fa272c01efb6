#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tervex/clsWorldFile.h"

namespace tervex {

namespace detail {
class Passes;
}

/// Kind of a bitmap: 24-bit colour pixels or 8-bit palette indices.
enum eTipusBMP : int32_t { BMP_24bits = 0, BMP_256 = 1 };

/// An uncompressed Windows bitmap read and written pixel by pixel: 8-bit files with a
/// 256-colour palette (pixels are palette indices) and 24-bit files (pixels are colours).
/// Rows are stored bottom-up and padded to 4 bytes; call `NovaLinia` at the end of each row
/// when walking pixels without coordinates. When a world file ("bpw", else "bmpw") lies beside
/// the picture, `Posicio` and the pixel methods also take map coordinates. A palette for new
/// files comes from a MiraMon palette text file (`PaletaMiramon`). Only 8-bit and 24-bit,
/// uncompressed, bottom-up files are opened. No method throws; failures answer false or an
/// empty pointer. Destroying an open bitmap closes it.
class clsBitmap {
public:
    clsBitmap();
    ~clsBitmap();
    clsBitmap(const clsBitmap&) = delete;
    clsBitmap& operator=(const clsBitmap&) = delete;

    /// TipusBMP, Width, Height and PaletaMiramon change only while the bitmap is closed.
    eTipusBMP TipusBMP() const { return m_tipus; }
    void TipusBMP(eTipusBMP eValor);
    int32_t Width() const { return m_width; }
    void Width(int32_t iValor);
    int32_t Height() const { return m_height; }
    void Height(int32_t iValor);
    void PaletaMiramon(const std::string& sArxiu);
    /// The world file read when the bitmap was opened, or nullptr when there was none or it
    /// could not be read.
    const clsWorldFile* WorldFile() const { return m_worldFound ? m_worldFile.get() : nullptr; }

    /// Opens an existing file (for reading only unless fEscriure asks for writing; then its
    /// header must not claim more pixels than the file holds) or creates a new one.
    bool Inicialitza(const std::string& sArxiu, bool fEscriure = false);
    /// Writes a palette index (8-bit) or the colour of that palette entry (24-bit).
    bool Escriure(int16_t iValor, std::optional<double> x = std::nullopt,
                  std::optional<double> y = std::nullopt, bool fUTM = false);
    /// Writes a colour; 24-bit files only.
    bool EscriureRGB(int16_t iRed, int16_t iGreen, int16_t iBlue,
                     std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt,
                     bool fUTM = false);
    /// Reads a colour (for 8-bit files the colour of the pixel's palette entry).
    bool LlegirRGB(int16_t& iRed, int16_t& iGreen, int16_t& iBlue,
                   std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt,
                   bool fUTM = false);
    /// Reads a palette index; 8-bit files only.
    bool Llegir(int16_t& iValor, std::optional<double> x = std::nullopt,
                std::optional<double> y = std::nullopt, bool fUTM = false);
    bool Tancar();
    /// Passes the row padding: writes it as zeros (fMarcar true) or skips it.
    bool NovaLinia(bool fMarcar = true);
    /// Moves to pixel (x, y), row 0 being the bottom row of the picture. With fUTM and a world
    /// file, x and y are whole map coordinates and are replaced by the column and file row.
    bool Posicio(int32_t& x, int32_t& y, bool fUTM = false);
    /// Shades this colour bitmap with the illumination model grid sModel into a new 24-bit
    /// bitmap sSortida (see clsDatFileMem::Iluminar_BMP for the rule). Any iLimit is taken;
    /// shaded components are kept within 0..255. The output is written under a
    /// temporary name and renamed into place when complete; it may replace this picture, but
    /// nothing is written when it (or its world file) would replace the model.
    std::unique_ptr<clsBitmap> Iluminar_BMP(const std::string& sModel, const std::string& sSortida,
                                            int32_t iLimit = 30);
    /// Writes every row as zeros so that every pixel exists.
    void Omplir();

    /// Called after each row of Iluminar_BMP with the number of rows done.
    void SetAfterRow(std::function<void(int32_t iRow)> callback) {
        m_afterRow = std::move(callback);
    }

    bool IsOpen() const { return m_open; }
    const std::string& Path() const { return m_path; }
    /// Palette entry as red, green, blue.
    std::array<uint8_t, 3> PaletteEntry(uint8_t index) const;

private:
    friend class detail::Passes;
    friend class clsDatFile;

    bool positionFromOptional(std::optional<double> x, std::optional<double> y, bool fUTM);
    bool writeNewHeader();
    bool readHeader(bool wholeFile);
    void findWorldFile();
    int64_t rowBytes() const;
    bool closeFile();

    bool m_open = false;
    int m_fd = -1;
    std::string m_path;
    eTipusBMP m_tipus = BMP_24bits;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int m_bitsPerPixel = 24;
    int64_t m_dataOffset = 54;
    int m_padding = 0;
    int64_t m_pos = 0;
    std::string m_paletteFile;
    bool m_paletteLoaded = false;
    std::array<std::array<uint8_t, 3>, 256> m_palette{};  // blue, green, red
    std::unique_ptr<clsWorldFile> m_worldFile;
    bool m_worldFound = false;
    std::function<void(int32_t)> m_afterRow;
};

}  // namespace tervex
