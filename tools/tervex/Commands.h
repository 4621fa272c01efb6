#pragma once

#include <string>
#include <vector>

namespace tervex_tool {

/// One subcommand: its name, a one-line summary, its full help, and what runs it. The
/// runner gets the words after the subcommand and answers the exit status.
struct Command {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& commands();

/// Exit statuses.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

}  // namespace tervex_tool
