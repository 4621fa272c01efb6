#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lexvel::detail {

// The stored string under `number`, or std::nullopt when there is none
// (numbers outside the 32-bit range included).
std::optional<std::string_view> FindStoredString(std::int64_t number);

}  // namespace lexvel::detail
