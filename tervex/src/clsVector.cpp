/*
 * Implements a three-component vector whose arithmetic returns new vectors, while Esferiques and
 * ProjectarSobrePla change this one through its setters. Arithmetic results are built through the
 * three-value constructor, so each component passes through snap.
 */
#include "tervex/clsVector.h"

#include <cmath>

namespace tervex {

clsVector::clsVector(double nX, double nY, double nZ)
    : m_x(snap(nX)), m_y(snap(nY)), m_z(snap(nZ)) {}

clsVector clsVector::Suma(const clsVector& v) const {
    return {m_x + v.m_x, m_y + v.m_y, m_z + v.m_z};
}

clsVector clsVector::Resta(const clsVector& v) const {
    return {m_x - v.m_x, m_y - v.m_y, m_z - v.m_z};
}

clsVector clsVector::ProducteVectorial(const clsVector& v) const {
    return {m_y * v.m_z - m_z * v.m_y, m_z * v.m_x - m_x * v.m_z, m_x * v.m_y - m_y * v.m_x};
}

double clsVector::ProducteEscalar(const clsVector& v) const {
    return m_x * v.m_x + m_y * v.m_y + m_z * v.m_z;
}

double clsVector::Modul() const {
    return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z);
}

clsVector clsVector::Normalitzar() const {
    // A zero-length vector gives a modulus of 0, so the scale is infinite and the components come
    // out infinite or NaN.
    return Multiplicar(1.0 / Modul());
}

clsVector clsVector::Multiplicar(double nEscalar) const {
    return {m_x * nEscalar, m_y * nEscalar, m_z * nEscalar};
}

void clsVector::Esferiques(double nModul, double nZeta, double nPhi) {
    // The angle conversion keeps the historical value of pi so stored models stay identical.
    constexpr double kPi = 3.14159265359;
    // Angles are in degrees; zeta turns from the y axis toward x and phi lifts toward z, e.g. zeta
    // 90, phi 0 gives roughly (nModul, 0, 0).
    const double zeta = nZeta * kPi / 180.0;
    const double phi = nPhi * kPi / 180.0;
    x(nModul * std::sin(zeta) * std::cos(phi));
    y(nModul * std::cos(zeta) * std::cos(phi));
    z(nModul * std::sin(phi));
}

void clsVector::ProjectarSobrePla(const clsVector& cNormal) {
    // The whole component along the normal is removed only when cNormal has unit length.
    const double s = ProducteEscalar(cNormal);
    x(m_x - s * cNormal.m_x);
    y(m_y - s * cNormal.m_y);
    z(m_z - s * cNormal.m_z);
}

}  // namespace tervex
