#include <cmath>

#include "Canvas.h"
#include "Pictures.h"

namespace lexvel::detail {

namespace {

constexpr Rgb kWaterLight{120, 186, 224};
constexpr Rgb kWaterDeep{28, 92, 150};
constexpr Rgb kLandLow{92, 160, 72};
constexpr Rgb kLandHigh{176, 140, 84};
constexpr Rgb kContour{60, 84, 44};
constexpr Rgb kSnow{250, 250, 246};
constexpr Rgb kRim{24, 58, 84};
constexpr Rgb kPaper{246, 244, 236};

}  // namespace

// A round map: water, one mountain with contour lines and a snow cap, and a
// dark rim. Everything is measured in fractions of the radius so the emblem
// scales to any size.
void DrawEmblem(Canvas& canvas, double cx, double cy, double radius) {
    const double r = radius;
    auto inDisk = [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r * 0.9; };
    // Height above the mountain's flank: 0 on the flank, growing inwards.
    auto height = [=](double x, double y) { return y - (cy - r * 0.5 + std::abs(x - cx) * 1.05); };
    canvas.Fill(inDisk, [=](double, double y) {
        return Mix(kWaterLight, kWaterDeep, (y - (cy - r)) / (2 * r));
    });
    auto onLand = [=](double x, double y) { return inDisk(x, y) && height(x, y) >= 0; };
    canvas.Fill(onLand, [=](double, double y) {
        return Mix(kLandHigh, kLandLow, (y - (cy - r * 0.5)) / (r * 1.3));
    });
    const double spacing = r * 0.24;
    auto onContour = [=](double x, double y) {
        const double h = height(x, y);
        return onLand(x, y) && h > spacing * 0.5 && std::fmod(h, spacing) < r * 0.045;
    };
    canvas.Fill(onContour, kContour);
    auto onSnow = [=](double x, double y) {
        return onLand(x, y) && y < cy - r * 0.28 &&
               y < cy - r * 0.33 + 0.06 * r * std::sin((x - cx) / r * 18.0);
    };
    canvas.Fill(onSnow, kSnow);
    auto onRim = [=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        return d > r * 0.9 && d <= r;
    };
    canvas.Fill(onRim, kRim);
}

Picture DrawEmblemBitmap() {
    constexpr int kSize = 128;
    Canvas canvas(kSize, kSize, kPaper);
    DrawEmblem(canvas, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 6);
    return std::move(canvas).Take();
}

}  // namespace lexvel::detail
