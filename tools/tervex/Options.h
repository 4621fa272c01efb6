#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tervex_tool {

/// Command-line words split into positional arguments and "--name value" options.
struct Options {
    std::vector<std::string> positional;
    std::map<std::string, std::string> named;
    bool help = false;
};

/// Splits args; `valued` lists the options that take a value. On a mistake returns nothing
/// and puts a message into `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::vector<std::string>& valued, std::string& error);

/// The whole text as a finite number, or nothing.
std::optional<double> parseNumber(const std::string& text);

}  // namespace tervex_tool
