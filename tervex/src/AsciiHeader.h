#pragma once

#include "TextReader.h"

namespace tervex::detail {

/// The header of an ESRI ASCII grid as the importer uses it: the corner is the outer
/// lower-left corner (a centre given with xllcenter / yllcenter is already moved half a cell).
struct AsciiHeader {
    double columns = 0, rows = 0;
    double x = 0, y = 0;
    double cellX = 0, cellY = 0;
    double noData = -9999;
};

/// Reads the header lines and leaves the reader on the first line of values.
///
/// Lines that start with the format's keywords (ncols, nrows, xllcorner or xllcenter, yllcorner
/// or yllcenter, cellsize or dx and dy, nodata_value; any letter case) are read by keyword in
/// any order, as other programs write them. When those lines do not make a whole header (other
/// keywords stand in their place), the header is read by position instead: six lines in the
/// order columns, rows, x, y, cell size, NoData, each value being the number after the line's
/// first space, the keyword not checked and the NoData line optional. Without a NoData line
/// the format's -9999 stands. False for a header that gives a keyword twice, a corner both as
/// corner and centre, or both cellsize and dx / dy; for a cell size that is not a positive
/// number and for a corner that is not finite.
bool readAsciiHeader(TextReader& reader, AsciiHeader& header);

}  // namespace tervex::detail
