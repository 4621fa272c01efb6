#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/FieldValue.h"
#include "engine/TableDesc.h"

namespace engine::detail {

/// One attribute table of an ARC/INFO coverage, read whole from the coverage's INFO folder:
/// "arc.dir" lists the tables (fixed 380-byte entries naming the table and its "arcNNNN" file
/// pair), "arcNNNN.nit" describes the items and "arcNNNN.dat" holds fixed-length records, all
/// big-endian. Record n (from 1) belongs to the feature with internal number n.
struct InfoTable {
    std::vector<FieldInfo> fields;
    std::vector<std::vector<FieldValue>> rows;

    std::optional<std::size_t> FieldIndex(const std::string& name) const;
    /// The value of `field` in `row` as a number; nullopt when missing or not numeric.
    std::optional<double> Number(std::size_t row, std::size_t field) const;
};

/// Reads table `name` ("ROADS.NAT", compared without regard to case) of the INFO folder
/// `infoFolder`. Damaged entries end the table early; nullopt with `error` when the table is
/// not listed or its files cannot be read.
std::optional<InfoTable> ReadInfoTable(const std::string& infoFolder, const std::string& name,
                                       std::string& error);

/// The INFO folder that belongs to the coverage folder `coverage` ("info" beside it, in any
/// letter case); "" when there is none.
std::string InfoFolderOf(const std::string& coverage);

}  // namespace engine::detail
