#pragma once

namespace tervex {

/// A 3-D vector of reals used for terrain normals and the sun direction. Every component is
/// stored as 0 when its magnitude is below 1e-10, on assignment and after each operation, so
/// near-cancellations do not leave noise behind. Operations that return a vector leave both
/// operands unchanged; `Esferiques` and `ProjectarSobrePla` change this vector.
class clsVector {
public:
    clsVector() = default;
    clsVector(double nX, double nY, double nZ);

    double x() const { return m_x; }
    void x(double nValor) { m_x = snap(nValor); }
    double y() const { return m_y; }
    void y(double nValor) { m_y = snap(nValor); }
    double z() const { return m_z; }
    void z(double nValor) { m_z = snap(nValor); }

    clsVector Suma(const clsVector& vVector) const;
    clsVector Resta(const clsVector& vVector) const;
    clsVector ProducteVectorial(const clsVector& vVector) const;
    double ProducteEscalar(const clsVector& vVector) const;
    double Modul() const;
    clsVector Normalitzar() const;
    clsVector Multiplicar(double nEscalar) const;
    /// Sets this vector from a length, an azimuth from north (+y) toward east (+x) and an
    /// elevation above the horizontal plane, both in degrees. A sun 45 degrees above the
    /// north-west horizon is Esferiques(1, 315, 45).
    void Esferiques(double nModul, double nZeta, double nPhi);
    /// Removes from this vector its component along cNormal (taken to be of unit length).
    void ProjectarSobrePla(const clsVector& cNormal);

    /// The storage rule of the components: 0 for magnitudes below 1e-10.
    static double snap(double v) { return (v < 0 ? -v : v) < 1e-10 ? 0.0 : v; }

private:
    double m_x = 0, m_y = 0, m_z = 0;
};

}  // namespace tervex
