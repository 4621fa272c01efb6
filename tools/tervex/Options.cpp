/*
 * Splits a subcommand's words into positional arguments, a help flag and named options, and turns
 * option text into finite numbers. Only names listed in `valued` are accepted as options, and each
 * one stores a string value.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tervex_tool {

std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::vector<std::string>& valued, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        // A bare "--" and single-dash words such as "-5" are not options and fall through to the
        // positional list.
        if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
            std::string name = arg.substr(2);
            std::string value;
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
                if (i + 1 >= args.size()) {
                    error = "option --" + name + " needs a value";
                    return std::nullopt;
                }
                value = args[++i];
            }
            // Unlisted names are rejected even in the "--name=value" form.
            if (std::find(valued.begin(), valued.end(), name) == valued.end()) {
                error = "unknown option --" + name;
                return std::nullopt;
            }
            // A repeated option keeps its last value.
            options.named[name] = value;
            continue;
        }
        options.positional.push_back(arg);
    }
    return options;
}

std::optional<double> parseNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The plus sign is skipped because from_chars does not accept one, so "+2.5" gives 2.5, while
    // "2.5m", empty text, "inf" and "nan" give nothing.
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace tervex_tool
