#pragma once

// Small layer files written for the project tests: shapefiles and drawings
// through OGR, bitmaps and world files by hand, grids through Tervex.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace projecttest {

struct Feature {
    std::string wkt;
    std::vector<std::string> values;  // one per field, as text
};

// Writes a shapefile (or, with driver "DXF", a drawing) with text and real
// fields ("name:S", "value:R").
bool WriteVector(const QString& path, const char* driver, const QStringList& fields,
                 const std::vector<Feature>& features);

// An uncompressed bottom-up BMP: 8-bit with a grey palette (pixels are
// indices) or 24-bit (each pixel index becomes a grey colour). Rows are
// given from the top.
bool WriteBmp(const QString& path, int width, int height, const std::vector<std::uint8_t>& pixels,
              bool palette256);
// A world file: pixel size and the centre of the upper-left pixel.
bool WriteWorldFile(const QString& path, double size, double centreX, double centreY);
// A GR1 grid of width × height cells of `size` with its south-west corner at
// (x0, y0); values row by row from the south.
bool WriteGrid(const QString& path, int width, int height, double x0, double y0, double size,
               const std::vector<double>& values);

// An ARC/INFO (V7) coverage of lines: `coverage`/arc.adf with the arcs in
// double precision, an empty `coverage`/aat.adf (the file a user picks) and
// an empty ../info/arc.dir (no attribute tables).
bool WriteArcCoverage(const QString& coverage,
                      const std::vector<std::vector<std::pair<double, double>>>& arcs);

bool WriteText(const QString& path, const QByteArray& bytes);
QByteArray ReadAll(const QString& path);

}  // namespace projecttest

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
