/*
 * Turns the main window's measures into rectangles, all in twips except the pixel widths of the
 * name column. ComputeLayout places the layer grid, the splitter bar, the overview, the logo box
 * and the map. ComputeStatusPlacement places the progress bar and cancel button on the status bar.
 * The two splitter helpers limit a dragged bar to the space inside the borders.
 */
#include "core/MainLayout.h"

#include <algorithm>
#include <cmath>

namespace korvalen {

namespace {
int NotNegative(int value) {
    return std::max(value, 0);
}
}  // namespace

LayoutResult ComputeLayout(const LayoutInput& in) {
    LayoutResult out;
    out.layerManagerVisible = in.layerManagerOn;
    out.overviewVisible = in.overviewOn;
    // Only the bar height comes in pixels; at 15 twips per pixel a 30-pixel bar gives t = 450 + 60
    // = 510 twips.
    const int t = static_cast<int>(std::lround(in.rebarHeightPx * in.twipsPerPixel)) + 60;
    const int h = in.innerHeight - in.statusBarHeight - t - 30;
    const int w = in.innerWidth;
    int s = in.splitLeft;
    if (s > w - 120) {
        s = w - 120;
    }
    // The lower limit is checked second, so it wins when the window is narrower than 180 twips:
    // with w = 150, s is first cut to 30, then raised to 60.
    if (s < 60) {  // a very narrow window keeps the bar at the border
        s = 60;
    }
    const int overview = in.overviewOn ? in.overviewHeight + 60 : 0;
    const int g = h - overview - in.logoBoxHeight - 60;
    // With the layer manager hidden, the map starts at the 60-twip border instead of right of the
    // bar.
    const int m = in.layerManagerOn ? s + 60 : 60;

    out.top = t;
    out.height = NotNegative(h);
    out.splitLeft = s;
    out.grid = {60, t, NotNegative(s - 60), NotNegative(g)};
    const double gridPx = out.grid.width / in.twipsPerPixel;
    // The grid's twip width is turned back into pixels before the fixed pixel widths are taken
    // off; 60 is the least the column gets.
    out.nameColumnPx =
        std::max(60, static_cast<int>(gridPx) - in.renderColumnPx - in.scrollThumbPx - 8);
    out.split = {s, t, 60, NotNegative(h)};
    const int gridBottom = t + NotNegative(g);
    out.vistaBox = {0, gridBottom, s + 60, in.overviewHeight + 120};
    out.vista = {60, gridBottom + 60, NotNegative(s - 60), in.overviewHeight};
    const int logoTop = in.overviewOn ? gridBottom + in.overviewHeight + 120 : gridBottom + 60;
    out.logoBox = {out.grid.left, logoTop, out.grid.width, in.logoBoxHeight};
    out.map = {m, t, NotNegative(w - m - 60), NotNegative(h)};
    return out;
}

StatusPlacement ComputeStatusPlacement(int statusTop, int statusWidth, int cancelWidth) {
    StatusPlacement out;
    const int top = statusTop + 50;
    // The progress bar runs from a fixed 9290 twips to 60 twips short of the cancel button, which
    // sits 1380 twips from the right end.
    out.progress = {9290, top, NotNegative(statusWidth - 1380 - 60 - 9290), 240};
    out.cancel = {statusWidth - 1380, top, cancelWidth, 240};
    return out;
}

int SplitterDropLeft(int position, int grabOffset, int innerSize, int borderSize) {
    // The std::max keeps the upper limit at or above the lower one when the form is smaller than
    // two borders. Taking off the grab offset puts the bar's edge, not the grabbed point, at the
    // limited place.
    const int limited =
        std::clamp(position, borderSize, std::max(borderSize, innerSize - borderSize));
    return limited - grabOffset;
}

bool SplitterCanFollow(int position, int innerSize, int borderSize) {
    return position > borderSize && position < innerSize - borderSize;
}

}  // namespace korvalen
