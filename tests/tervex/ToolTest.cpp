// The tervex command-line tool: exit statuses, messages, progress bars on a terminal and quiet
// elsewhere, and GDAL's reading of the pictures it writes.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"

using tervex::test::TempDir;

namespace {

// One tool run: exit status (-1 if the process did not exit normally) and the captured standard
// output and standard error.
struct ToolRun {
    int status;
    std::string out, err;
};

/// Runs `program` with `args` in the test's folder, its output going to files.
ToolRun runProgram(const TempDir& dir, const std::string& program, const std::string& args) {
    const std::string outFile = dir.file("stdout.txt"), errFile = dir.file("stderr.txt");
    // Paths and the program are wrapped in single quotes while args is left bare, so the shell
    // splits it into words. Input from /dev/null keeps the tool from waiting, and sending both
    // output streams to files means the tool sees no terminal.
    const std::string command = "cd '" + dir.path().string() + "' && '" + program + "' " + args +
                                " >'" + outFile + "' 2>'" + errFile + "' </dev/null";
    // std::system returns a wait status; WIFEXITED and WEXITSTATUS decode it, and a run ended by a
    // signal becomes -1.
    const int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, tervex::test::readText(outFile),
                tervex::test::readText(errFile)};
    // The capture files are deleted so the folder holds only what the tool itself wrote, which
    // later listings of the folder rely on.
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

ToolRun runTool(const TempDir& dir, const std::string& args) {
    return runProgram(dir, TERVEX_TOOL, args);
}

/// Runs the tool with its standard streams on a pseudo-terminal, as in an interactive shell,
/// and answers everything it wrote there.
std::string runOnTerminal(const TempDir& dir, const std::vector<std::string>& args) {
    // execv wants a null-terminated array of non-const char*. The pointers into args stay valid
    // until the child has executed the tool.
    std::vector<char*> argv{const_cast<char*>(TERVEX_TOOL)};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string folder = dir.path().string();
    int terminal = -1;
    // forkpty makes a new pseudo-terminal the child's controlling terminal and standard streams,
    // and hands the master side to the parent in terminal.
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    // In the child: any failure of chdir or execv ends it with status 127, which the parent
    // reports below.
    if (pid == 0) {
        if (::chdir(folder.c_str()) == 0)
            ::execv(TERVEX_TOOL, argv.data());
        ::_exit(127);
    }
    std::string written;
    // A failed fork returns an empty string, so every find the caller makes on it fails.
    if (pid < 0)
        return written;
    char buffer[4096];
    // Reads the master side until it gives no more data; EINTR retries, and end of data or any
    // other error ends the loop.
    for (;;) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n > 0)
            written.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;  // EIO once the tool has ended and closed the terminal
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only an abnormal or non-zero exit is appended, as the raw wait status, so callers can look
    // for "exit status" to detect a failed run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        written += "\n[exit status " + std::to_string(status) + "]";
    return written;
}

// A 4 x 3 grid with lower-left corner (1000, 2000) and 10-unit cells, values 10 to 50; its north
// edge lies at 2000 + 3 x 10 = 2030.
const char* kAscii =
    "ncols 4\nnrows 3\nxllcorner 1000\nyllcorner 2000\ncellsize 10\nNODATA_value -9999\n"
    " 10 20 30 40\n 15 25 35 45\n 20 30 40 50\n";

}  // namespace

TEST(Tool, WholeChainWritesPicturesAndStaysQuietOffTerminal) {
    TempDir dir;
    tervex::test::writeText(dir.file("a.asc"), kAscii);
    ToolRun run = runTool(dir, "import-ascii a.asc a.dat");
    ASSERT_EQ(run.status, 0) << run.err;
    // Relies on runProgram sending standard error to a file rather than a terminal.
    EXPECT_EQ(run.err, "");  // no progress bar when standard error is a file
    run = runTool(dir, "info a.dat");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("4 columns x 3 rows"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Min, max:    10, 50"), std::string::npos) << run.out;
    run = runTool(dir, "relief a.dat r.bmp --azimuth 300 --elevation 40 --limit 25");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    tervex::clsBitmap bmp;
    ASSERT_TRUE(bmp.Inicialitza(dir.file("r.bmp")));
    EXPECT_EQ(bmp.TipusBMP(), tervex::BMP_24bits);
    const tervex::clsWorldFile* world = bmp.WorldFile();
    ASSERT_NE(world, nullptr);
    if (world != nullptr) {
        // The world file's corner is the grid's outer north-west corner: x 1000 and y 2000 + 3 x
        // 10 = 2030.
        EXPECT_EQ(world->CornerX(), 1000);
        EXPECT_EQ(world->CornerY(), 2030);
    }
    EXPECT_EQ(runTool(dir, "colour a.dat c.bmp --min 0 --max 100").status, 0);
    EXPECT_EQ(runTool(dir, "illumination a.dat m.dat").status, 0);
    EXPECT_EQ(runTool(dir, "shade c.bmp m.dat s.bmp").status, 0);
    // s.bmp is shaded from c.bmp, and both it and r.bmp come from the same 4 x 3 grid, so their
    // byte sizes are expected to match.
    EXPECT_EQ(tervex::test::readBytes(dir.file("s.bmp")).size(),
              tervex::test::readBytes(dir.file("r.bmp")).size());
    // Only the outputs remain: no temporary files of the chain.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 matches only at the start, so this fails for any name beginning
        // with ".tervex".
        EXPECT_EQ(entry.path().filename().string().rfind(".tervex", 0), std::string::npos)
            << entry.path();
    }
}

TEST(Tool, BadInputGivesMessageAndNonZeroStatus) {
    TempDir dir;
    tervex::test::writeText(dir.file("a.asc"), kAscii);
    tervex::test::writeText(dir.file("bad.asc"),
                            "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\n 1 2\n");
    tervex::test::writeText(dir.file("junk.dat"),
                            "not a grid at all, just text that is long enough");
    tervex::test::writeText(dir.file("keep.dat"), "keep me");
    ASSERT_EQ(runTool(dir, "import-ascii a.asc a.dat").status, 0);
    ASSERT_EQ(runTool(dir, "colour a.dat c.bmp").status, 0);
    ASSERT_EQ(runTool(dir, "illumination a.dat m.dat").status, 0);
    tervex::test::writeText(dir.file("k.bpw"), "0 0 0 0\n");  // a palette, oddly named
    // Byte snapshots of the grid and the model prove afterwards that no failing case changed them.
    const auto grid = tervex::test::readBytes(dir.file("a.dat"));
    const auto model = tervex::test::readBytes(dir.file("m.dat"));
    struct Case {
        std::string args;
        int status;
        const char* message;
    };
    // Status 2 marks a bad command line and 1 a failure with a file; each message only has to
    // appear somewhere in standard error.
    const Case cases[] = {
        {"", 2, "Usage: tervex COMMAND"},
        {"frobnicate", 2, "unknown command 'frobnicate'"},
        {"info", 2, "expected one grid"},
        {"info missing.dat", 1, "no such file: missing.dat"},
        {"info junk.dat", 1, "not a GR1 grid"},
        {"import-ascii bad.asc keep.dat", 1, "cannot import bad.asc"},
        {"colour a.dat c.bmp --min low", 2, "--min must be a number"},
        {"colour a.dat c.bmp --palette none.pal", 1, "no such palette file"},
        {"colour a.dat c.bmp --colours 3", 2, "unknown option --colours"},
        {"illumination a.dat m.dat --elevation 95", 2, "--elevation must be a number from 0 to 90"},
        {"illumination a.dat m.dat --azimuth", 2, "--azimuth needs a value"},
        {"shade a.dat a.dat s.bmp", 1, "not an 8-bit or 24-bit"},
        {"shade x.bmp a.dat s.bmp --limit -5", 2, "--limit must be a number from 0 to 100"},
        {"relief junk.dat r.bmp", 1, "not a GR1 grid"},
        // An output that names one of the inputs would destroy it.
        {"import-ascii a.asc ./a.asc", 1, "would replace the input file a.asc"},
        {"colour a.dat k.bmp --palette k.bpw", 1, "would replace the input file k.bpw"},
        {"illumination a.dat ../" + dir.path().filename().string() + "/a.dat", 1,
         "would replace the input file a.dat"},
        {"relief a.dat k.bmp --palette k.bpw", 1, "would replace the input file k.bpw"},
        // The library writes bitmaps only: any other picture name is refused, and so is an
        // output that would overwrite a grid or model with a bitmap.
        {"relief a.dat relief.png", 2, "tervex writes Windows bitmaps only"},
        {"colour a.dat c.tif", 2, "cannot write c.tif"},
        {"shade c.bmp m.dat s", 2, "must end in .bmp"},
        {"colour a.dat a.dat", 2, "must end in .bmp"},
        {"shade c.bmp m.dat m.dat", 2, "must end in .bmp"},
        {"relief a.dat a.dat", 2, "must end in .bmp"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    }
    EXPECT_EQ(tervex::test::readText(dir.file("keep.dat")),
              "keep me");  // a failed import keeps the file
    EXPECT_EQ(tervex::test::readText(dir.file("a.asc")), kAscii);
    EXPECT_TRUE(tervex::test::readBytes(dir.file("a.dat")) == grid);
    EXPECT_TRUE(tervex::test::readBytes(dir.file("m.dat")) == model);
    EXPECT_EQ(tervex::test::readText(dir.file("k.bpw")), "0 0 0 0\n");
    // Refused picture names must not have been created at all, not even as empty files.
    for (const char* refused : {"relief.png", "c.tif", "s"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(refused))) << refused;
    // The extension is read without regard to case.
    EXPECT_EQ(runTool(dir, "colour a.dat upper.BMP").status, 0);
    EXPECT_EQ(runTool(dir, "relief --help").status, 0);
    EXPECT_NE(runTool(dir, "shade --help").out.find("Usage: tervex shade"), std::string::npos);
}

TEST(Tool, ProgressBarsDrawOnATerminal) {
    TempDir dir;
    tervex::test::writeText(dir.file("a.asc"), kAscii);
    const std::string import = runOnTerminal(dir, {"import-ascii", "a.asc", "a.dat"});
    // Each pass redraws its bar after a carriage return, so the pass name directly follows "\r".
    EXPECT_NE(import.find("\rimport"), std::string::npos) << import;
    EXPECT_NE(import.find(" 33%"), std::string::npos) << import;  // one row of three
    EXPECT_NE(import.find("100%"), std::string::npos) << import;
    // runOnTerminal adds "exit status" only when the tool failed.
    EXPECT_EQ(import.find("exit status"), std::string::npos) << import;
    const std::string relief = runOnTerminal(dir, {"relief", "a.dat", "r.bmp"});
    for (const char* pass : {"\rcolour", "\rillumination", "\rshade"})
        EXPECT_NE(relief.find(pass), std::string::npos) << pass << ": " << relief;
    EXPECT_TRUE(std::filesystem::exists(dir.file("r.bmp")));
}

TEST(Tool, GdalinfoPlacesOurPicturesWhereTheGridLies) {
    // "command -v" exits non-zero when gdalinfo is not on the search path.
    if (std::system("command -v gdalinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gdalinfo is not installed";
    TempDir dir;
    tervex::test::writeText(dir.file("a.asc"), kAscii);
    ASSERT_EQ(runTool(dir, "import-ascii a.asc a.dat").status, 0);
    ASSERT_EQ(runTool(dir, "colour a.dat c.bmp").status, 0);
    ASSERT_EQ(runTool(dir, "relief a.dat r.bmp").status, 0);
    for (const char* picture : {"c.bmp", "r.bmp"}) {
        const ToolRun info = runProgram(dir, "gdalinfo", picture);
        ASSERT_EQ(info.status, 0) << info.err;
        // The grid's north-west corner (1000, 2000 + 3 x 10) and its cell size.
        EXPECT_NE(info.out.find("Size is 4, 3"), std::string::npos) << info.out;
        // The origin is the north-west corner, and the negative y pixel size below shows that rows
        // run southward.
        EXPECT_NE(info.out.find("Origin = (1000.000000000000000,2030.000000000000000)"),
                  std::string::npos)
            << info.out;
        EXPECT_NE(info.out.find("Pixel Size = (10.000000000000000,-10.000000000000000)"),
                  std::string::npos)
            << info.out;
    }
}

TEST(Tool, EveryCommandHasHelpAndIsListed) {
    TempDir dir;
    const ToolRun list = runTool(dir, "--help");
    EXPECT_EQ(list.status, 0);
    for (const char* name : {"info", "import-ascii", "colour", "illumination", "shade", "relief"}) {
        // Each listed command is expected to be indented by two spaces and followed by a space, so
        // one name cannot match inside a longer one.
        EXPECT_NE(list.out.find(std::string("  ") + name + " "), std::string::npos) << name;
        const ToolRun help = runTool(dir, std::string(name) + " --help");
        EXPECT_EQ(help.status, 0) << name;
        // rfind with position 0 returning 0 means the help text begins with the usage line.
        EXPECT_EQ(help.out.rfind(std::string("Usage: tervex ") + name + " ", 0), 0u)
            << name << ": " << help.out;
        EXPECT_EQ(help.err, "") << name;
    }
}
