#pragma once

// Small layers for the tips' tests, written with OGR: each feature has a text NAME, a whole
// number POP and a text NOTE, any of which may be left without a value.
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace korvalen::tiptest {

struct TipFeature {
    std::string wkt;
    std::optional<std::string> name;
    std::optional<int> pop;
    std::optional<std::string> note;
};

// Writes `folder`/`name`.shp; "" when it could not be written.
QString WriteTipLayer(const QString& folder, const QString& name,
                      const std::vector<TipFeature>& features);

}  // namespace korvalen::tiptest
