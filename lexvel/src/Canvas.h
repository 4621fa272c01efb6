#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "lexvel/Picture.h"

namespace lexvel::detail {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// Mixes a and b: t = 0 gives a, t = 1 gives b.
inline Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(from + (to - from) * t + 0.5);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// A small opaque RGBA drawing surface for the built-in pictures. Shapes are
// given as "inside" predicates over continuous coordinates (pixel (x, y)
// covers [x, x+1) × [y, y+1)) and drawn with 4 × 4 supersampling, so edges
// come out smooth without any drawing library.
class Canvas {
public:
    Canvas(int width, int height, Rgb background)
        : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4) {
        for (std::size_t i = 0; i < rgba_.size(); i += 4) {
            rgba_[i] = background.r;
            rgba_[i + 1] = background.g;
            rgba_[i + 2] = background.b;
            rgba_[i + 3] = 255;
        }
    }

    // Blends colourAt(x, y) over every pixel by the share of it inside the shape.
    template <typename Inside, typename ColourAt>
    void Fill(Inside inside, ColourAt colourAt) {
        constexpr int kSamples = 4;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) {
                            ++hits;
                        }
                    }
                }
                if (hits > 0) {
                    Blend(x, y, colourAt(x + 0.5, y + 0.5),
                          static_cast<double>(hits) / (kSamples * kSamples));
                }
            }
        }
    }

    template <typename Inside>
    void Fill(Inside inside, Rgb colour) {
        Fill(inside, [colour](double, double) { return colour; });
    }

    Picture Take() && {
        Picture picture;
        picture.width = width_;
        picture.height = height_;
        picture.rgba = std::move(rgba_);
        picture.kind = PictureKind::Bitmap;
        return picture;
    }

private:
    void Blend(int x, int y, Rgb colour, double coverage) {
        std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        const Rgb mixed = Mix({p[0], p[1], p[2]}, colour, coverage);
        p[0] = mixed.r;
        p[1] = mixed.g;
        p[2] = mixed.b;
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace lexvel::detail
