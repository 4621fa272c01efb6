#pragma once

#include <ogr_api.h>

#include <string>

#include "LayerData.h"

namespace engine::detail {

/// The node layer of a coverage ("[arc]…\roads.nat"): one point per record of the coverage's
/// node attribute table (COVER.NAT, record n for node n), placed where the arcs of `arcs` (the
/// coverage's ARC layer, with its FNODE_ and TNODE_ fields) start or end at that node. A node
/// that no arc reaches has no geometry. False with `error` when the table is missing.
bool LoadCoverageNodes(OGRLayerH arcs, const std::string& coverage, LayerData& data,
                       std::string& error);

/// The routes of a route system ("[arc]…\roads.ratbus"): one line per record of COVER.RATSUB,
/// made of the sections of COVER.SECSUB that name it (ROUTELINK#), in section order; each
/// section is the part of arc ARCLINK# between F-POS and T-POS, percentages of the arc's
/// length (a section from a larger to a smaller position runs against the arc). False with
/// `error` when either table is missing or lacks those items.
bool LoadCoverageRoutes(OGRLayerH arcs, const std::string& coverage, const std::string& subclass,
                        LayerData& data, std::string& error);

}  // namespace engine::detail
