#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tervex::detail {

static_assert(std::endian::native == std::endian::little,
              "grid and bitmap files are little-endian; this build assumes a little-endian host");

/// Nearest integer, halves to the even neighbour (the default rounding mode).
inline double roundHalfEven(double v) {
    return std::nearbyint(v);
}

/// The raw cell encodings of a GR1 grid and the value scaling raw / Multiplier + Offset.
/// Storing clamps the scaled value to the range of the encoding and rounds halves to even.
class CellCodec {
public:
    CellCodec() = default;
    CellCodec(int bytesPerPixel, double multiplier, double offset)
        : m_bpp(bytesPerPixel), m_multiplier(multiplier), m_offset(offset) {
        switch (bytesPerPixel) {
            case 1:
                m_low = 0;
                m_high = 255;
                break;
            case 2:
                m_low = -32768;
                m_high = 32767;
                break;
            case 4:
                m_low = -2147483648.0;
                m_high = 2147483647.0;
                break;
            default:
                m_low = -std::numeric_limits<double>::infinity();
                m_high = std::numeric_limits<double>::infinity();
        }
    }

    static bool validBytesPerPixel(int bpp) { return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8; }
    int bytes() const { return m_bpp; }
    double multiplier() const { return m_multiplier; }
    double offset() const { return m_offset; }

    /// Whether values can be read back: raw / Multiplier + Offset needs a finite, non-zero
    /// Multiplier and a finite Offset (a damaged header may hold anything).
    bool decodable() const {
        return m_multiplier != 0 && std::isfinite(m_multiplier) && std::isfinite(m_offset);
    }

    double rawAt(const uint8_t* p) const {
        switch (m_bpp) {
            case 1:
                return *p;
            case 2: {
                int16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case 4: {
                int32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            default: {
                double v;
                std::memcpy(&v, p, 8);
                return v;
            }
        }
    }
    double decode(const uint8_t* p) const { return rawAt(p) / m_multiplier + m_offset; }

    /// Scales, clamps and rounds v into the cell at p; false when the value has no integer
    /// form (not a number) in an integer encoding.
    bool encode(double v, uint8_t* p) const {
        double raw = (v - m_offset) * m_multiplier;
        if (m_bpp == 8) {
            std::memcpy(p, &raw, 8);
            return true;
        }
        if (std::isnan(raw))
            return false;
        if (raw < m_low)
            raw = m_low;
        if (raw > m_high)
            raw = m_high;
        raw = roundHalfEven(raw);
        switch (m_bpp) {
            case 1:
                *p = static_cast<uint8_t>(raw);
                break;
            case 2: {
                auto r = static_cast<int16_t>(raw);
                std::memcpy(p, &r, 2);
                break;
            }
            default: {
                auto r = static_cast<int32_t>(raw);
                std::memcpy(p, &r, 4);
                break;
            }
        }
        return true;
    }

    /// encode() over a run of values; false if any value has no integer form. The 2-byte case,
    /// by far the most common, runs as loops the compiler vectorises: clamping first keeps the
    /// value within 2^51, where adding and taking away 1.5 x 2^52 rounds to the nearest
    /// integer, halves to even, exactly as nearbyint does in the default rounding mode; a value
    /// that is not a number is marked by 65536, which no clamped value reaches. `scratch` is
    /// working space the caller keeps between calls.
    bool encodeRun(const double* values, std::size_t count, uint8_t* out,
                   std::vector<int32_t>& scratch) const {
        if (m_bpp != 2) {
            bool ok = true;
            for (std::size_t i = 0; i < count; ++i)
                ok &= encode(values[i], out + i * static_cast<std::size_t>(m_bpp));
            return ok;
        }
        constexpr double kRound = 6755399441055744.0;
        scratch.resize(count);
        int32_t* cells = scratch.data();
        const double offset = m_offset;
        const double multiplier = m_multiplier;
        for (std::size_t i = 0; i < count; ++i) {
            const double raw = (values[i] - offset) * multiplier;
            double c = raw < -32768.0 ? -32768.0 : raw;
            c = c > 32767.0 ? 32767.0 : c;
            c = raw == raw ? c : 65536.0;
            cells[i] = static_cast<int32_t>((c + kRound) - kRound);
        }
        int32_t marks = 0;
        for (std::size_t i = 0; i < count; ++i) {
            marks |= (cells[i] + 32768) & ~0xFFFF;
            const auto cell = static_cast<int16_t>(cells[i]);
            std::memcpy(out + 2 * i, &cell, 2);
        }
        return marks == 0;
    }

private:
    int m_bpp = 2;
    double m_multiplier = 1;
    double m_offset = 0;
    double m_low = -32768;
    double m_high = 32767;
};

}  // namespace tervex::detail
