#pragma once

#include "mapview/MapTools.h"

namespace korvalen {

// What the user has chosen about the view of the main map: the current tool, the search method
// of the area selection tools and whether the overview is shown. The map controller owns one and
// keeps it true; everything else reads it through the controller.
struct ViewState {
    int CurrentTool = ToolArrow;
    // The engine search method of the rectangle, polygon and line selection tools.
    int SearchMethod = 6;
    bool OverviewOn = false;
};

}  // namespace korvalen
