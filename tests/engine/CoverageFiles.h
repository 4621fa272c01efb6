#pragma once

// Writes small ARC/INFO binary coverages for the engine tests: GDAL reads coverages but cannot
// write them, so the few files are put together here byte by byte (double precision, big-endian,
// as a UNIX workstation coverage).

#include <string>
#include <variant>
#include <vector>

namespace enginetest {

/// A polygon-and-arc coverage "roads" in `folder` (with its "info" folder beside it): a 10 × 10
/// square split at x = 5 by arc 1 into polygon 2 (west, "Westfield") and polygon 3 (east,
/// "Eastfield"); arcs 2 and 3 run round the west and east halves; nodes 1 at (5, 0) and 2 at
/// (5, 10). Also: label points, an annotation (txt.adf, "Main" at (1, 1)), the annotation
/// subclass "names" ("North", "South"), the region subclass "county" (region 1 the west half,
/// region 2 the whole square) and the route system "bus" (route 1 along arc 3 and back down the
/// upper half of arc 1, route 2 from the middle of arc 1 to its end and on along the first
/// quarter of arc 2). ROADS.NAT has a third node that no arc reaches and a 2-byte item ELEV.
/// Tables: ROADS.AAT, ROADS.PAT, ROADS.NAT, ROADS.PATCOUNTY, ROADS.TATNAMES, ROADS.SECBUS,
/// ROADS.RATBUS.
void WriteRoadsCoverage(const std::string& folder);

}  // namespace enginetest
