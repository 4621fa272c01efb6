#pragma once

#include <array>
#include <utility>

namespace lexvel::table {

// Every text id of the string table lies in one of these inclusive runs.
// Shared by the table generator (which refuses rows outside them) and the
// table tests (which require each id to be present in block 0).
inline constexpr std::array<std::pair<int, int>, 80> kTextIdRuns{{
    {2, 11},      {15, 15},     {51, 64},     {70, 92},     {95, 97},     {100, 119},
    {130, 138},   {140, 153},   {160, 176},   {180, 187},   {190, 201},   {203, 203},
    {205, 205},   {250, 257},   {260, 273},   {300, 314},   {320, 339},   {350, 351},
    {1000, 1005}, {1011, 1013}, {1030, 1038}, {1040, 1047}, {1050, 1057}, {1060, 1067},
    {1070, 1089}, {1100, 1105}, {1110, 1117}, {1120, 1126}, {1130, 1132}, {1135, 1143},
    {1150, 1152}, {1160, 1168}, {1170, 1175}, {1180, 1197}, {1200, 1203}, {1209, 1221},
    {1230, 1236}, {1240, 1243}, {1250, 1272}, {1300, 1304}, {1310, 1312}, {1320, 1324},
    {1340, 1340}, {1345, 1345}, {1400, 1403}, {1410, 1418}, {1420, 1427}, {1440, 1443},
    {1450, 1453}, {1500, 1507}, {1510, 1517}, {1521, 1532}, {1540, 1547}, {1550, 1553},
    {1555, 1563}, {1565, 1567}, {1570, 1573}, {1600, 1605}, {1610, 1611}, {1620, 1631},
    {1650, 1650}, {1660, 1665}, {1668, 1677}, {1680, 1717}, {1720, 1722}, {1730, 1749},
    {1800, 1801}, {1810, 1815}, {1820, 1827}, {1830, 1840}, {1850, 1853}, {1950, 1956},
    {1960, 1962}, {1970, 1974}, {2000, 2009}, {2050, 2053}, {2100, 2107}, {2110, 2111},
    {2120, 2122}, {9000, 9000},
}};

// Product and maker texts that exist only in the Catalan block.
inline constexpr std::array<int, 10> kBlockZeroOnlyIds{2, 3, 4, 5, 6, 7, 8, 9, 11, 15};

inline constexpr int kLanguageCount = 4;
inline constexpr int kStoredLangStep = 10000;

constexpr bool IsTextId(int id) {
    for (const auto& [first, last] : kTextIdRuns) {
        if (id >= first && id <= last) {
            return true;
        }
    }
    return false;
}

constexpr bool IsBlockZeroOnly(int id) {
    for (int only : kBlockZeroOnlyIds) {
        if (only == id) {
            return true;
        }
    }
    return false;
}

}  // namespace lexvel::table
