/*
 * Runs the tervex tool's subcommands over GR1 grids and bitmaps. Each run function parses its
 * options and reports count or range mistakes through usageError and file problems through
 * failure. It then drives the library classes, with a progress bar hooked to their per-row
 * callback. relief chains the steps of colour, illumination and shade, passing the intermediate
 * files through TempFile objects beside the output that are removed on any return. Every command
 * that writes calls outputsApart first, and the commands table maps each name to its summary, help
 * and run function.
 */
#include "Commands.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "ProgressBar.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"
#include "tervex/clsVector.h"
#include "tervex/clsWorldFile.h"

namespace tervex_tool {
namespace {

namespace fs = std::filesystem;

// Usage problems print the message plus a pointer to the command's help and return kUsage, kept
// apart from kFailed, which covers problems with the files themselves.
int usageError(const char* command, const std::string& message) {
    std::fprintf(stderr, "tervex %s: %s\nTry 'tervex %s --help'.\n", command, message.c_str(),
                 command);
    return kUsage;
}

int failure(const char* command, const std::string& message) {
    std::fprintf(stderr, "tervex %s: %s\n", command, message.c_str());
    return kFailed;
}

// Drops leading and trailing spaces and NUL characters, for example "  abc\0\0" becomes "abc". The
// two-character set is built with an explicit length so that its NUL is kept.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(std::string(" \0", 2));
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(std::string(" \0", 2)) - first + 1);
}

/// A temporary file beside `near`, removed when this object goes.
class TempFile {
public:
    // The name joins the process id and a counter shared by every TempFile in the process, e.g.
    // ".tervex-4242-0.pal" and then ".tervex-4242-1.bmp", so temporaries beside one output never
    // collide. Keeping them in the output's folder keeps the later rename inside one filesystem.
    TempFile(const std::string& near, const std::string& suffix) {
        static int counter = 0;
        const fs::path base(near);
        m_path = (base.parent_path() / (".tervex-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter++) + suffix))
                     .string();
    }
    // Removes the file and the .bpw world file a bitmap of that name would have, ignoring errors,
    // so a file already renamed away or never created is skipped.
    ~TempFile() {
        std::error_code ec;
        fs::remove(m_path, ec);
        fs::remove(tervex::clsWorldFile::PathFor(m_path, "bpw"), ec);
    }
    // Copying is disabled so that exactly one object removes the path.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// The input among `inputs` that one of `outputs` (or its world file) would replace, if any.
/// Every command writes its outputs whole under temporary names and renames them into place,
/// so an output that named an input would silently destroy it.
std::optional<std::string> replacedInput(const std::vector<std::string>& outputs,
                                         const std::vector<std::string>& inputs) {
    // Each output and its .bpw are compared with every input through fs::equivalent, which looks
    // at the files rather than the spelling, so "./a.dat" matches "a.dat"; a path that does not
    // exist never matches.
    for (const std::string& output : outputs) {
        for (const std::string& written : {output, tervex::clsWorldFile::PathFor(output, "bpw")}) {
            for (const std::string& input : inputs) {
                std::error_code ec;
                if (fs::equivalent(written, input, ec) && !ec)
                    return input;
            }
        }
    }
    return std::nullopt;
}

/// False with a message when an output would replace an input.
bool outputsApart(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                  std::string& error) {
    if (const auto input = replacedInput(outputs, inputs)) {
        error = "the output would replace the input file " + *input + "; choose another name";
        return false;
    }
    return true;
}

/// False with a message when a picture's name asks for a format other than the Windows bitmap,
/// the only one the library writes: a "relief.png" holding bitmap bytes would mislead every
/// program that trusts the extension.
bool bitmapName(const std::string& output, std::string& error) {
    // The extension is lower-cased, so "OUT.BMP" passes, while "relief.bmp.png", whose extension
    // is ".png", fails, as does a name with no extension.
    std::string extension = fs::path(output).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".bmp")
        return true;
    error = "cannot write " + output +
            ": tervex writes Windows bitmaps only, so the output name must end in .bmp (GDAL's " +
            "gdal_translate turns the bitmap and its world file into PNG, GeoTIFF and others)";
    return false;
}

/// Reads an option as a number within [low, high]; false with a message on a bad value.
bool numberOption(const Options& options, const std::string& name, double low, double high,
                  double& value, std::string& error) {
    // An absent option leaves `value` at the caller's default and succeeds. The bounds appear as
    // whole numbers in the message, e.g. "--elevation must be a number from 0 to 90, not '95'".
    const auto it = options.named.find(name);
    if (it == options.named.end())
        return true;
    const auto parsed = parseNumber(it->second);
    if (!parsed || *parsed < low || *parsed > high) {
        error = "--" + name + " must be a number from " +
                std::to_string(static_cast<long long>(low)) + " to " +
                std::to_string(static_cast<long long>(high)) + ", not '" + it->second + "'";
        return false;
    }
    value = *parsed;
    return true;
}

/// The value of an option, or "" when it is not given.
std::string optionValue(const Options& options, const std::string& name) {
    const auto it = options.named.find(name);
    return it == options.named.end() ? std::string() : it->second;
}

std::optional<double> optionalNumber(const Options& options, const std::string& name,
                                     std::string& error) {
    // An absent option gives nullopt with no error, and a bad value also gives nullopt but sets
    // `error`. Callers therefore check `error` after reading all such options, and when two are
    // bad only the later message remains.
    const auto it = options.named.find(name);
    if (it == options.named.end())
        return std::nullopt;
    const auto parsed = parseNumber(it->second);
    if (!parsed)
        error = "--" + name + " must be a number, not '" + it->second + "'";
    return parsed;
}

// Checks existence, then reading by Inicialitza, then a positive width and height, so the message
// names the first problem met.
bool openGrid(tervex::clsDatFile& grid, const std::string& path, std::string& error) {
    if (!fs::is_regular_file(path)) {
        error = "no such file: " + path;
        return false;
    }
    if (!grid.Inicialitza(path)) {
        error = "not a GR1 grid file or unreadable: " + path;
        return false;
    }
    if (grid.Width() <= 0 || grid.Height() <= 0) {
        error = "the grid has no cells: " + path;
        return false;
    }
    return true;
}

/// A hypsometric palette (greens, yellows, browns, white) for when none is given.
std::string builtInPalette() {
    struct Stop {
        int at, r, g, b;
    };
    // Stops pair a palette index with a colour; indices between two stops are blended from them.
    const Stop stops[] = {{0, 36, 110, 60},    {64, 122, 170, 80},   {128, 225, 215, 120},
                          {192, 160, 110, 60}, {235, 180, 170, 160}, {255, 250, 250, 250}};
    std::string text;
    // The while moves to the next pair only while i lies past its upper stop, and never beyond the
    // last pair. For i = 96 the pair is 64..128 and t = 0.5, giving red 122 + 103·0.5 = 173.5 →
    // 174, green 193, blue 100, so the line reads "96 174 193 100". i = 64 gives t = 1 on the
    // first pair, exactly that stop's colour.
    for (int i = 0; i < 256; ++i) {
        std::size_t s = 0;
        while (s + 2 < std::size(stops) && i > stops[s + 1].at)
            ++s;
        const Stop& a = stops[s];
        const Stop& b = stops[s + 1];
        const double t = static_cast<double>(i - a.at) / (b.at - a.at);
        // std::lround rounds halves away from zero, so 173.5 becomes 174.
        auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        text += std::to_string(i) + " " + std::to_string(mix(a.r, b.r)) + " " +
                std::to_string(mix(a.g, b.g)) + " " + std::to_string(mix(a.b, b.b)) + "\n";
    }
    return text;
}

/// The palette to use: the --palette file, or the built-in one written to `temp`.
std::optional<std::string> paletteFor(const Options& options, const TempFile& temp,
                                      std::string& error) {
    // A --palette value must name an existing regular file and is returned as given; the temporary
    // is written only when no palette is named.
    const auto it = options.named.find("palette");
    if (it != options.named.end()) {
        if (!fs::is_regular_file(it->second)) {
            error = "no such palette file: " + it->second;
            return std::nullopt;
        }
        return it->second;
    }
    // The returned path is usable only while `temp` lives, since its destructor deletes the file;
    // binary mode keeps the "\n" line ends unchanged.
    std::ofstream out(temp.path(), std::ios::binary);
    out << builtInPalette();
    // The stream state after the write catches a target that could not be opened or filled.
    if (!out) {
        error = "cannot write a temporary palette beside the output";
        return std::nullopt;
    }
    return temp.path();
}

// --- info -------------------------------------------------------------------------------

int runInfo(const std::vector<std::string>& args) {
    std::string error;
    const auto options = parseOptions(args, {}, error);
    if (!options)
        return usageError("info", error);
    if (options->positional.size() != 1)
        return usageError("info", "expected one grid or bitmap file");
    const std::string& path = options->positional[0];
    if (!fs::is_regular_file(path))
        return failure("info", "no such file: " + path);
    // The first bytes choose the reader. "BM" means a bitmap; anything else, including a file
    // shorter than two bytes (magic starts zeroed), is tried as a grid.
    std::ifstream probe(path, std::ios::binary);
    char magic[3] = {};
    probe.read(magic, 3);
    if (magic[0] == 'B' && magic[1] == 'M') {
        tervex::clsBitmap bmp;
        if (!bmp.Inicialitza(path))
            return failure("info", "not an 8-bit or 24-bit uncompressed bitmap: " + path);
        std::printf("Bitmap:      %s\nSize:        %d x %d\nType:        %s\n", path.c_str(),
                    bmp.Width(), bmp.Height(),
                    bmp.TipusBMP() == tervex::BMP_256 ? "8-bit palette" : "24-bit colour");
        // WorldFile gives null when the bitmap has no world file, which the else branch reports.
        if (const auto* world = bmp.WorldFile()) {
            std::printf("Pixel size:  %.15g x %.15g\nUpper left:  %.15g, %.15g (outer corner)\n",
                        world->dx(), world->dy(), world->CornerX(), world->CornerY());
        } else {
            std::printf("World file:  none\n");
        }
        return kOk;
    }
    tervex::clsDatFile grid;
    if (!grid.Inicialitza(path))
        return failure("info", "not a GR1 grid file or unreadable: " + path);
    // The cell count is formed in long long: a 50000 by 50000 grid has 2.5 billion cells, past the
    // range of int.
    const auto cells = static_cast<long long>(grid.Width()) * grid.Height();
    const auto bytes = fs::file_size(path);
    std::printf("Grid:        %s\n", path.c_str());
    std::printf("Size:        %d columns x %d rows (%lld cells, %d bytes each)\n", grid.Width(),
                grid.Height(), cells, grid.BytesPerPixel());
    std::printf("West, south: %.15g, %.15g\nEast, north: %.15g, %.15g\n", grid.x1(), grid.y1(),
                grid.x2(), grid.y2());
    std::printf("Cell size:   %.15g x %.15g\n", grid.dx(), grid.dy());
    std::printf("Scaling:     value = raw / %.15g + %.15g\n", grid.Multiplier(), grid.Offset());
    std::printf("Min, max:    %.15g, %.15g\nNoData:      %.15g\n", grid.Min(), grid.Max(),
                grid.NoData());
    std::printf("RefSist:     %s\nComment:     %s\n", trimmed(grid.RefSist()).c_str(),
                trimmed(grid.Comment()).c_str());
    // The check adds 165 to cells times BytesPerPixel. A 100 by 50 grid of 2-byte cells needs
    // 10165 bytes, so a 10000-byte file warns of 165 fewer; a larger file is not reported.
    const auto expected = 165 + static_cast<unsigned long long>(cells) *
                                    static_cast<unsigned long long>(grid.BytesPerPixel());
    if (bytes < expected) {
        std::printf("Warning:     the file holds %llu bytes, %llu fewer than its cells need\n",
                    static_cast<unsigned long long>(bytes), expected - bytes);
    }
    return kOk;
}

// --- import-ascii ------------------------------------------------------------------------

int runImport(const std::vector<std::string>& args) {
    std::string error;
    const auto options = parseOptions(args, {}, error);
    if (!options)
        return usageError("import-ascii", error);
    if (options->positional.size() != 2)
        return usageError("import-ascii", "expected INPUT.asc and OUTPUT.dat");
    const std::string& input = options->positional[0];
    const std::string& output = options->positional[1];
    if (!fs::is_regular_file(input))
        return failure("import-ascii", "no such file: " + input);
    // Checked before the temporary exists, so a refused name leaves nothing behind.
    if (!outputsApart({output}, {input}, error))
        return failure("import-ascii", error);
    // The grid is built under a temporary name and replaces OUTPUT only when complete.
    TempFile temp(output, ".dat");
    bool ok = false;
    {
        tervex::clsDatFile grid;
        if (!grid.Inicialitza(temp.path()))
            return failure("import-ascii", "cannot create " + output);
        // The bar is made on the first row callback, so its total is read from the grid once rows
        // are arriving rather than before the import has begun.
        std::unique_ptr<ProgressBar> bar;
        grid.SetAfterRow([&](int32_t row) {
            if (!bar)
                bar = std::make_unique<ProgressBar>("import", grid.Height());
            bar->update(row);
        });
        ok = grid.Importar_ASCII(input);
        // The bar goes before the grid is closed. Tancar sits first in the && so it runs even
        // after a failed import, and the inner scope ends the grid object before the rename.
        bar.reset();
        ok = grid.Tancar() && ok;  // a grid whose header did not reach the file is no grid
    }
    if (!ok) {
        return failure("import-ascii",
                       "cannot import " + input +
                           ": not an ESRI ASCII grid, or its values do not match its header");
    }
    std::error_code ec;
    // The temporary sits beside OUTPUT and replaces it only here; on failure TempFile's destructor
    // removes the finished grid.
    fs::rename(temp.path(), output, ec);
    if (ec)
        return failure("import-ascii", "cannot write " + output + ": " + ec.message());
    return kOk;
}

// --- colour -----------------------------------------------------------------------------

int runColour(const std::vector<std::string>& args) {
    std::string error;
    const auto options = parseOptions(args, {"palette", "min", "max"}, error);
    if (!options)
        return usageError("colour", error);
    if (options->positional.size() != 2)
        return usageError("colour", "expected GRID.dat and OUTPUT.bmp");
    // Both bounds are read before the single error check, so a bad --min and a bad --max stop the
    // command together.
    const auto minimum = optionalNumber(*options, "min", error);
    const auto maximum = optionalNumber(*options, "max", error);
    if (!error.empty())
        return usageError("colour", error);
    tervex::clsDatFile grid;
    if (!openGrid(grid, options->positional[0], error))
        return failure("colour", error);
    const std::string& output = options->positional[1];
    if (!bitmapName(output, error))
        return usageError("colour", error);
    // The palette file counts as an input, so neither the bitmap nor its .bpw can overwrite the
    // palette it is coloured with.
    if (!outputsApart({output}, {options->positional[0], optionValue(*options, "palette")}, error))
        return failure("colour", error);
    // Created even when --palette is given; its file is written only for the built-in palette and
    // removed on any return.
    TempFile paletteTemp(output, ".pal");
    const auto palette = paletteFor(*options, paletteTemp, error);
    if (!palette)
        return failure("colour", error);
    // Only when neither bound is given does a flat grid stop the command. With one bound given,
    // the other still comes from the grid and the range can be non-empty, e.g. all cells 12 with
    // --max 20 gives 12..20.
    if (!minimum && !maximum && grid.Min() == grid.Max()) {
        return failure("colour", "the grid's values are all equal; give --min and --max");
    }
    ProgressBar bar("colour", grid.Height());
    // The callback holds a reference to `bar`, which lives until the function returns, after the
    // conversion has finished.
    grid.SetAfterRow([&bar](int32_t row) { bar.update(row); });
    auto bmp = grid.Convertir_a_BMP(output, *palette, minimum, maximum);
    bar.finish();
    if (!bmp)
        return failure("colour", "cannot write " + output +
                                     " (invalid palette, empty value range or unwritable folder)");
    return kOk;
}

// --- illumination -----------------------------------------------------------------------

bool sunFrom(const Options& options, tervex::clsVector& sun, std::string& error) {
    // Used when the options are absent: azimuth 315 and elevation 45, as the help text states.
    double azimuth = 315;
    double elevation = 45;
    if (!numberOption(options, "azimuth", -360, 360, azimuth, error) ||
        !numberOption(options, "elevation", 0, 90, elevation, error)) {
        return false;
    }
    // Passes 1, the azimuth and the elevation to Esferiques, which sets `sun`.
    sun.Esferiques(1, azimuth, elevation);
    return true;
}

int runIllumination(const std::vector<std::string>& args) {
    std::string error;
    const auto options = parseOptions(args, {"azimuth", "elevation"}, error);
    if (!options)
        return usageError("illumination", error);
    if (options->positional.size() != 2)
        return usageError("illumination", "expected GRID.dat and MODEL.dat");
    tervex::clsVector sun;
    if (!sunFrom(*options, sun, error))
        return usageError("illumination", error);
    tervex::clsDatFile grid;
    if (!openGrid(grid, options->positional[0], error))
        return failure("illumination", error);
    if (!outputsApart({options->positional[1]}, {options->positional[0]}, error))
        return failure("illumination", error);
    ProgressBar bar("illumination", grid.Height());
    grid.SetAfterRow([&bar](int32_t row) { bar.update(row); });
    // A null model and a failing Tancar are reported separately, since the model may be made and
    // still fail to reach the file when closed.
    auto model = grid.Generar_Model_Iluminacio(options->positional[1], sun);
    bar.finish();
    if (!model)
        return failure("illumination", "cannot write " + options->positional[1] +
                                           " (damaged grid, zero cell size or unwritable folder)");
    if (!model->Tancar())
        return failure("illumination", "cannot write " + options->positional[1]);
    return kOk;
}

// --- shade ------------------------------------------------------------------------------

int shadeInto(const char* command, tervex::clsBitmap& colour, const std::string& model,
              const std::string& output, int32_t limit) {
    // Progress counts the rows of the colour bitmap, whose callback is replaced here.
    ProgressBar bar("shade", colour.Height());
    colour.SetAfterRow([&bar](int32_t row) { bar.update(row); });
    auto out = colour.Iluminar_BMP(model, output, limit);
    bar.finish();
    if (!out)
        return failure(command, "cannot write " + output +
                                    " (the model must be a grid of the picture's size)");
    return kOk;
}

int runShade(const std::vector<std::string>& args) {
    std::string error;
    const auto options = parseOptions(args, {"limit"}, error);
    if (!options)
        return usageError("shade", error);
    if (options->positional.size() != 3)
        return usageError("shade", "expected COLOUR.bmp, MODEL.dat and OUTPUT.bmp");
    double limit = 30;
    // The limit and the output name are checked before any file is touched, so mistakes in the
    // call are reported as usage errors.
    if (!numberOption(*options, "limit", 0, 100, limit, error) ||
        !bitmapName(options->positional[2], error))
        return usageError("shade", error);
    const std::string& colourPath = options->positional[0];
    if (!fs::is_regular_file(colourPath))
        return failure("shade", "no such file: " + colourPath);
    if (!fs::is_regular_file(options->positional[1]))
        return failure("shade", "no such file: " + options->positional[1]);
    // Shading a picture in place is fine; replacing the model is not.
    if (!outputsApart({options->positional[2]}, {options->positional[1]}, error))
        return failure("shade", error);
    tervex::clsBitmap colour;
    if (!colour.Inicialitza(colourPath))
        return failure("shade", "not an 8-bit or 24-bit uncompressed bitmap: " + colourPath);
    // lround makes the percent whole, with halves away from zero: 30.5 becomes 31.
    return shadeInto("shade", colour, options->positional[1], options->positional[2],
                     static_cast<int32_t>(std::lround(limit)));
}

// --- relief -----------------------------------------------------------------------------

int runRelief(const std::vector<std::string>& args) {
    std::string error;
    const auto options =
        parseOptions(args, {"palette", "min", "max", "azimuth", "elevation", "limit"}, error);
    if (!options)
        return usageError("relief", error);
    if (options->positional.size() != 2)
        return usageError("relief", "expected GRID.dat and OUTPUT.bmp");
    const auto minimum = optionalNumber(*options, "min", error);
    const auto maximum = optionalNumber(*options, "max", error);
    double limit = 30;
    tervex::clsVector sun;
    // All option and name checks come before the grid is opened, so a usage mistake gets kUsage
    // even when the grid is also missing.
    if (!error.empty() || !numberOption(*options, "limit", 0, 100, limit, error) ||
        !sunFrom(*options, sun, error) || !bitmapName(options->positional[1], error)) {
        return usageError("relief", error);
    }
    tervex::clsDatFile grid;
    if (!openGrid(grid, options->positional[0], error))
        return failure("relief", error);
    if (!outputsApart({options->positional[1]},
                      {options->positional[0], optionValue(*options, "palette")}, error))
        return failure("relief", error);
    // The same rule as colour: a flat grid needs at least one bound.
    if (!minimum && !maximum && grid.Min() == grid.Max()) {
        return failure("relief", "the grid's values are all equal; give --min and --max");
    }
    const std::string& output = options->positional[1];
    // The temporaries sit beside OUTPUT and are declared before `colour`. On any return the bitmap
    // object goes first, then the model, colour and palette files are removed, along with the
    // colour bitmap's .bpw.
    TempFile paletteTemp(output, ".pal");
    TempFile colourTemp(output, ".bmp");
    TempFile modelTemp(output, ".dat");
    const auto palette = paletteFor(*options, paletteTemp, error);
    if (!palette)
        return failure("relief", error);
    std::unique_ptr<tervex::clsBitmap> colour;
    {
        // Each stage has its own bar in its own scope and installs a fresh row callback, because
        // the callback left by the previous stage refers to a bar that has already been destroyed.
        ProgressBar bar("colour", grid.Height());
        grid.SetAfterRow([&bar](int32_t row) { bar.update(row); });
        colour = grid.Convertir_a_BMP(colourTemp.path(), *palette, minimum, maximum);
    }
    if (!colour)
        return failure("relief", "cannot colour the grid (invalid palette or unwritable folder)");
    {
        ProgressBar bar("illumination", grid.Height());
        grid.SetAfterRow([&bar](int32_t row) { bar.update(row); });
        auto model = grid.Generar_Model_Iluminacio(modelTemp.path(), sun);
        if (!model)
            return failure("relief", "cannot compute the illumination model (zero cell size?)");
        if (!model->Tancar())
            return failure("relief", "cannot write the illumination model beside " + output);
    }
    // shadeInto sets the colour bitmap's own callback, reads the model from its temporary and
    // writes the final OUTPUT.
    return shadeInto("relief", *colour, modelTemp.path(), output,
                     static_cast<int32_t>(std::lround(limit)));
}

}  // namespace

const std::vector<Command>& commands() {
    // A function-local static, built on the first call and kept for the rest of the run. Each
    // entry gives the name, a one-line summary, the full help text and the function run for it.
    static const std::vector<Command> table = {
        {"info", "show the header of a grid (or the size and place of a bitmap)",
         "Usage: tervex info FILE\n\n"
         "Shows the header of a GR1 grid file (.dat): size, corners, cell size, value scaling,\n"
         "minimum and maximum, NoData, reference system and comment. For a bitmap (.bmp) shows\n"
         "its size, kind and, when it has a world file, its pixel size and upper-left corner.\n",
         runInfo},
        {"import-ascii", "import an ESRI ASCII grid into a new grid file",
         "Usage: tervex import-ascii INPUT.asc OUTPUT.dat\n\n"
         "Reads an ESRI ASCII grid (ncols, nrows, xllcorner or xllcenter, yllcorner or yllcenter,\n"
         "cellsize, optional NODATA_value, then the values, northern row first) into a new grid\n"
         "with 2-byte cells (values rounded to whole numbers, halves to even, and kept within\n"
         "-32768..32767). OUTPUT is replaced only when the import succeeds.\n",
         runImport},
        {"colour", "colour a grid into an 8-bit palette bitmap with its world file",
         "Usage: tervex colour GRID.dat OUTPUT.bmp [--palette FILE] [--min V] [--max V]\n\n"
         "Stretches the values from --min to --max (default: the grid's minimum and maximum)\n"
         "over the 256 entries of a MiraMon palette file (lines 'index red green blue'; a\n"
         "built-in hypsometric palette when none is given) and writes OUTPUT.bmp with its world\n"
         "file OUTPUT.bpw.\n",
         runColour},
        {"illumination", "compute the illumination model of a grid for a sun position",
         "Usage: tervex illumination GRID.dat MODEL.dat [--azimuth DEG] [--elevation DEG]\n\n"
         "Writes a grid of the same size whose cells hold 100 x the cosine of the angle between\n"
         "the terrain's normal and the sun direction (-100..100, two decimals). The sun azimuth\n"
         "is measured from north toward east (default 315, north-west), the elevation above the\n"
         "horizon (0..90, default 45).\n",
         runIllumination},
        {"shade", "shade a colour bitmap with an illumination model",
         "Usage: tervex shade COLOUR.bmp MODEL.dat OUTPUT.bmp [--limit N]\n\n"
         "Writes a 24-bit bitmap in which pixels facing the sun are lightened and the others\n"
         "darkened, by up to --limit percent (0..100, default 30). The model must have the\n"
         "picture's size; the picture's world file is copied to OUTPUT.bpw.\n",
         runShade},
        {"relief", "turn a grid into a shaded-relief bitmap in one call",
         "Usage: tervex relief GRID.dat OUTPUT.bmp [--palette FILE] [--min V] [--max V]\n"
         "                     [--azimuth DEG] [--elevation DEG] [--limit N]\n\n"
         "Colours the grid (as 'colour'), computes its illumination model (as 'illumination')\n"
         "and shades the colours with it (as 'shade'), writing OUTPUT.bmp and OUTPUT.bpw. The\n"
         "intermediate files are temporary.\n",
         runRelief},
    };
    return table;
}

}  // namespace tervex_tool
