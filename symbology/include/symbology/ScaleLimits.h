#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace korvalen {

// The scale limits a layer may be given: no limit (−1) or a scale
// denominator. The lists of the rendering dialog offer "no limit" followed by
// these presets.
inline constexpr std::array<int, 15> ScaleLimitPresets{1000,   2000,    5000,    10000,   25000,
                                                       30000,  50000,   100000,  200000,  250000,
                                                       500000, 1000000, 1500000, 2000000, 3000000};

// The entries of a scale limit list: the "no limit" text, then "1:1.000",
// "1:2.000", … ("." between thousands whatever the language).
QStringList ScaleLimitEntries();
// The entry text of a limit: the "no limit" text for −1 (and any limit that is
// not a positive denominator), else "1:" and the denominator.
QString ScaleLimitText(int limit);
// The limit an entry of the lists stands for: −1 for entry 0, else the preset;
// −1 outside the list.
int ScaleLimitOfEntry(int entry);

// The working limits of a layer (−1: none). The most detailed scale
// (`minimum`) must stay below the least detailed one (`maximum`): a choice
// that breaks this is refused and leaves both as they were.
struct ScaleLimits {
    int minimum = -1;
    int maximum = -1;

    // True when the choice was taken.
    bool ChooseMinimum(int limit);
    bool ChooseMaximum(int limit);
};

}  // namespace korvalen
