#pragma once

#include <string>

namespace tervex {

/// The world file that places a picture on the map: pixel width (dx), pixel height (dy,
/// negative for north-up pictures) and the map position (x, y) of the upper-left pixel, plus
/// the two rotation terms, which are kept but not used. As the format defines it (and as GDAL
/// and other GIS read it), x and y are the centre of the upper-left pixel; `CornerX`,
/// `CornerY` and `SetCorner` convert from and to the outer corner of the picture. `Accio` reads the
/// six-line text file into the object or writes the object to it; writing goes through a temporary
/// file, so a failed write leaves any earlier file as it was. Numbers are written with "." whatever
/// the locale, in general form with up to 15 significant digits, each line ended by CR LF.
class clsWorldFile {
public:
    clsWorldFile() = default;

    double x() const { return m_x; }
    void x(double nValor) { m_x = nValor; }
    double y() const { return m_y; }
    void y(double nValor) { m_y = nValor; }
    double dx() const { return m_dx; }
    void dx(double nValor) { m_dx = nValor; }
    double dy() const { return m_dy; }
    void dy(double nValor) { m_dy = nValor; }
    double RotationRow() const { return m_rotRow; }
    double RotationColumn() const { return m_rotCol; }
    /// Map position of the picture's outer upper-left corner (half a pixel from x, y).
    double CornerX() const { return m_x - m_dx / 2; }
    double CornerY() const { return m_y - m_dy / 2; }
    /// Sets x and y from the outer upper-left corner; set dx and dy first.
    void SetCorner(double cornerX, double cornerY) {
        m_x = cornerX + m_dx / 2;
        m_y = cornerY + m_dy / 2;
    }

    /// Reads (fLlegir true) or writes (false) the world file sArxiu; false on any failure.
    /// A read of a file with fewer than six lines, or with a line of thousands of characters (no
    /// world file), answers false, keeping the terms already read.
    bool Accio(const std::string& sArxiu, bool fLlegir = true);

    /// The world file name of a picture: its extension replaced by `extension` ("bpw").
    static std::string PathFor(const std::string& sPicture, const std::string& extension = "bpw");

private:
    bool read(const std::string& path);
    bool write(const std::string& path) const;

    double m_x = 0, m_y = 0, m_dx = 0, m_dy = 0;
    double m_rotRow = 0, m_rotCol = 0;
};

}  // namespace tervex
