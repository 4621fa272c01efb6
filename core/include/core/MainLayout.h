#pragma once

namespace korvalen {

// The layout arithmetic of the main window's client area, in twips (1440 to
// the inch). Pure: the window measures its controls, calls these functions
// and applies the rectangles, so every case can be checked without a window.

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

struct LayoutInput {
    int innerWidth = 0;  // form's client area
    int innerHeight = 0;
    int rebarHeightPx = 0;  // menu and toolbar band, pixels
    double twipsPerPixel = 15.0;
    int statusBarHeight = 0;
    int splitLeft = 2200;  // the split bar's current left
    bool layerManagerOn = true;
    bool overviewOn = false;
    int overviewHeight = 2500;  // mapVista's own height
    int logoBoxHeight = 0;      // picLogoCont's own height
    int renderColumnPx = 18;    // layer manager: "render" column width, pixels
    int scrollThumbPx = 16;     // the system's scroll-thumb width, pixels
};

struct LayoutResult {
    int top = 0;        // T: top of the work area
    int height = 0;     // H: height of the work area
    int splitLeft = 0;  // S, after limiting
    bool layerManagerVisible = true;
    bool overviewVisible = false;
    TwipsRect grid;         // grdGestor
    TwipsRect split;        // picSplitV
    TwipsRect vistaBox;     // picVista
    TwipsRect vista;        // mapVista
    TwipsRect logoBox;      // picLogoCont (height: its own)
    TwipsRect map;          // Mapa and picFons
    int nameColumnPx = 60;  // layer manager: "name" column width, pixels
};

// ModificarTamany's arithmetic. Heights and widths that would come out
// negative (a window smaller than its fixed parts) are given as 0.
LayoutResult ComputeLayout(const LayoutInput& in);

// The status bar's progress bar and Cancel button over its last panels, for a
// status bar of that top and width: the progress bar from 9290 to 1440 twips
// before the right edge (no width when the bar is narrower), the button 1380
// twips from the right edge, both 240 high and 50 below the status bar's top.
struct StatusPlacement {
    TwipsRect progress;
    TwipsRect cancel;
};
StatusPlacement ComputeStatusPlacement(int statusTop, int statusWidth, int cancelWidth);

// The split bar's left after a drag released at `position` (form twips) with
// the grab offset, limited to BorderSize from both edges of `innerSize`.
int SplitterDropLeft(int position, int grabOffset, int innerSize, int borderSize);
// True when a drag position lies strictly inside the borders (the bar follows).
bool SplitterCanFollow(int position, int innerSize, int borderSize);

}  // namespace korvalen
