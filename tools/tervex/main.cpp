// tervex: elevation grids, shaded relief and ASCII grid import from the command line.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"

namespace {

// Lists each command's name, padded to 14 columns, followed by its summary.
void printUsage(std::FILE* out) {
    std::fprintf(
        out,
        "Usage: tervex COMMAND [ARGUMENTS]   (tervex COMMAND --help for details)\n\nCommands:\n");
    for (const auto& command : tervex_tool::commands()) {
        std::fprintf(out, "  %-14s %s\n", command.name, command.summary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // With no command word, the usage text goes to standard error along with the usage status.
    if (argc < 2) {
        printUsage(stderr);
        return tervex_tool::kUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return tervex_tool::kOk;
    }
    // Only the words after the command name reach the runner.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& command : tervex_tool::commands()) {
        if (name != command.name)
            continue;
        // A help flag anywhere among the arguments prints the command's help instead of running
        // it, even when that flag follows an option that takes a value.
        for (const auto& arg : args) {
            if (arg == "--help" || arg == "-h") {
                std::fputs(command.help, stdout);
                return tervex_tool::kOk;
            }
        }
        return command.run(args);
    }
    // Reached only when no command's name matches the first word.
    std::fprintf(stderr, "tervex: unknown command '%s'\n", name.c_str());
    printUsage(stderr);
    return tervex_tool::kUsage;
}
