#pragma once

#include <QString>

#include "mapview/MapTools.h"

namespace korvalen {

// What the user has chosen about the view of the main map: the current tool, the search method
// of the area selection tools, whether the overview is shown and which layer it shows, and the
// scale last computed for the view. The map controller owns one and
// keeps it true; everything else reads it through the controller.
struct ViewState {
    int CurrentTool = ToolArrow;
    // The engine search method of the rectangle, polygon and line selection tools.
    int SearchMethod = 6;
    bool OverviewOn = false;
    QString OverviewLayer;
    // 0 while no layer is shown; only UpdateScale computes it.
    double CurrentScale = 0.0;
};

}  // namespace korvalen
