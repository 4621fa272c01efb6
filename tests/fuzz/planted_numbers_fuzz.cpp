// Special floating-point values planted into a valid small project: the
// fuzzer's bytes choose which coordinates, extents and sizes to overwrite
// (in the shapefiles, the picture's world file and the project file) and
// with what (infinities, NaN, 1e308, denormals, zero, huge whole numbers).
// The project is then loaded and drawn, so every step from the readers to
// the drawing code meets the values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "RenderSupport.h"

using namespace korvalen::fuzz;

namespace {

// Run picks a planted double as kNumbers[value % 18], the count of entries below, so a value byte
// of 20 plants kNumbers[2], the quiet NaN; counts and texts are picked the same way from their own
// arrays, 8 and 20 entries long.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Values planted into binary coordinates.
constexpr double kNumbers[] = {kInf,
                               -kInf,
                               std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN(),
                               1e308,
                               -1e308,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               2.2250738585072009e-308,  // the largest denormal
                               0.0,
                               -0.0,
                               2147483648.0,
                               -2147483649.0,
                               9.3e18,
                               9007199254740993.0,
                               1e-300,
                               400000.0};

// Values planted into binary counts (a record's parts and points).
constexpr std::int32_t kCounts[] = {0,
                                    -1,
                                    1,
                                    2,
                                    65536,
                                    1 << 24,
                                    std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::min()};

// Values planted into the project file and the world file, as text.
const char* const kTexts[] = {"inf",
                              "-inf",
                              "nan",
                              "NaN",
                              "1e308",
                              "-1e308",
                              "1.8e308",
                              "4.9e-324",
                              "-4.9e-324",
                              "2.2250738585072009e-308",
                              "0",
                              "-0",
                              "2147483648",
                              "-2147483649",
                              "9223372036854775808",
                              "99999999999999999999",
                              "1e999",
                              "-1",
                              "1e-300",
                              "65535"};

// The project; @N@ is the Nth text slot, with its value in kProjectDefaults.
constexpr const char* kProject = R"([Projecte]
Tipus=PJK11
NumCapes=4
Nom=Plantat
XMin=@0@
XMax=@1@
YMin=@2@
YMax=@3@
[Capa0]
Arxiu=relleu.bmp
Nom=Relleu
Visible=1
Render=4
MaxScale=@4@
MinScale=@5@
Transparent=0
DATFile=relleu.dat
DBFile=relleu.dbf
[Capa1]
Arxiu=municipis.shp
Nom=Densitat
Visible=1
Render=3
Tipus=23
Symbol0="Densitat",2,1,0,@6@,1,8421504,
DDRCamp=POBLACIO
DDRTamany=@7@
DDRColor=128
DDRDrawBackground=1
DDRFactor=@8@
Labeled=1
LblDynamic=1
LblField=NOM
LblMargin=@9@
TextSymbol0=4210752,0,Arial,1,1,@10@,0,0,0,1,1,0
[Capa2]
Arxiu=rius.shp
Nom=Rius
Visible=1
Render=0
Tipus=22
Symbol0="Riu",1,0,16711680,@11@,
Labeled=1
LblDynamic=0
LblField=NOM
TextSymbol0=0,0,Arial,1,0,@12@,0,0,0,0,0,0
[Capa3]
Arxiu=pobles.shp
Nom=Pobles
Visible=1
Render=2
Tipus=21
Symbol0="Pobles",0,0,255,@13@,1,0,
Camp=HABITANTS
Grups=2
ColorInici=65535
ColorFi=255
TamanyInici=@14@
TamanyFi=@15@
Symbol1="Petits",0,0,65535,@16@,1,0,
Symbol2="Grans",0,0,255,@17@,1,0,
Labeled=1
LblDynamic=1
LblField=NOM
LblMargin=@18@
TextSymbol0=0,0,Arial,1,0,@19@,0,0,0,0,0,0
)";

// Entry N fills the @N@ marker wherever no planting chose that slot, so an input that plants
// nothing loads a project with an extent of 399500 to 410500 by 4599500 to 4610500; the 20 entries
// match the 20 markers of kProject, because ProjectText replaces @0@ up to @19@ by index.
const char* const kProjectDefaults[] = {"399500", "410500", "4599500", "4610500", "-1", "-1", "1",
                                        "2",      "50",     "8",       "11",      "3",  "9",  "7",
                                        "5",      "12",     "5",       "12",      "8",  "9"};
// Project text slots come right after the binary slots in Run's numbering, so slot slots_.size() +
// 4 sets @4@, the MaxScale of Capa0.
constexpr std::size_t kProjectSlots = std::size(kProjectDefaults);
// WorldLines always yields exactly this many lines, cutting longer files and padding shorter ones
// with "0", so every world slot names an existing line.
constexpr std::size_t kWorldSlots = 6;  // the lines of relleu.bpw

// A slot of a shapefile: a real number or a 32-bit count at `offset`.
struct Slot {
    // Index into Planting::shapefiles_, whose order is municipis, rius, pobles.
    std::size_t file;
    // Byte position inside that file's bytes where Plant writes; AddSlots keeps only offsets with
    // 8 bytes after them.
    std::size_t offset;
    // True for a 4-byte part or point count, written from kCounts; false for an 8-byte double from
    // kNumbers.
    bool count;
};

// A shapefile's path in the copied sample folder with its original bytes; Run plants into copies
// of these and writes them back to the path.
struct Shapefile {
    std::string path;
    std::string bytes;
};

// Whole file as raw bytes; a file that cannot be opened gives an empty string, and AddSlots then
// finds no slot in it.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads 4 bytes in host order through memcpy, which needs no alignment; the caller keeps offset +
// 4 within bytes.
std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;  // little-endian, as the shapefile stores these fields
}

// Builds the value from the most significant byte first whatever the host order, as shapefile
// record headers store their content length; bytes 00 00 00 0A give 10.
std::int32_t BigInt32At(const std::string& bytes, std::size_t offset) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<std::int32_t>(std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                                     std::uint32_t{b[2]} << 8 | b[3]);
}

// Every real number and count of the sample shapefile: the header's box and,
// per record, its box, part and point counts, part starts and points.
void AddSlots(std::size_t file, const std::string& bytes, std::vector<Slot>& all) {
    // Gathered here first and filtered at the end, since the record walk can compute offsets past
    // the end of a short file.
    std::vector<Slot> slots;
    // The main header's eight doubles from byte 36 to 99, the x, y, z and m ranges, giving slots
    // at 36, 44 and so on up to 92.
    for (std::size_t offset = 36; offset < 100; offset += 8) {
        slots.push_back({file, offset, false});
    }
    // Records begin after the fixed 100-byte main header.
    std::size_t at = 100;
    // Twelve bytes cover the 8-byte record header plus the 4-byte shape type read next.
    while (at + 12 <= bytes.size()) {
        // The length is counted in 16-bit words, hence the doubling: a point record's 10 words are
        // 20 bytes, the type's 4 and two 8-byte coordinates.
        const std::size_t length = 2 * static_cast<std::size_t>(BigInt32At(bytes, at + 4));
        const std::size_t content = at + 8;
        const std::int32_t type = Int32At(bytes, content);
        // Type 1, a point: x at 4 and y at 12 bytes into the content.
        if (type == 1) {
            slots.push_back({file, content + 4, false});
            slots.push_back({file, content + 12, false});
        } else if (type == 3 || type == 5) {
            for (std::size_t box = 0; box < 4; ++box) {
                slots.push_back({file, content + 4 + 8 * box, false});
            }
            // The counts come from the sample's bytes as read, before any planting, so the slot
            // layout stays the same for every input.
            const auto parts = static_cast<std::size_t>(Int32At(bytes, content + 36));
            const auto points = static_cast<std::size_t>(Int32At(bytes, content + 40));
            slots.push_back({file, content + 36, true});
            slots.push_back({file, content + 40, true});
            // Points follow the part starts: with 2 parts they begin at content + 52.
            const std::size_t first = content + 44 + 4 * parts;
            for (std::size_t p = 0; p < 2 * points; ++p) {
                slots.push_back({file, first + 8 * p, false});
            }
        }
        // The next record starts where this content ends; a zero length still moves on by the
        // 8-byte header.
        at = content + length;
    }
    for (const Slot& slot : slots) {
        // Eight bytes must fit, the width of a double; count slots are checked against the same
        // width although Plant writes 4 bytes there.
        if (slot.offset + sizeof(double) <= bytes.size()) {
            all.push_back(slot);
        }
    }
}

// Holds the sample shapefiles' original bytes and every plantable slot, read once, and on each Run
// plants into fresh copies, rewrites the sample folder's files and draws the project.
class Planting {
public:
    Planting() {
        // SampleLayers copies the samples into the work folder on its first call; the files read
        // here and overwritten later are that copy.
        const std::string& folder = SampleLayers();
        for (const char* name : {"municipis.shp", "rius.shp", "pobles.shp"}) {
            const std::string path = folder + "/" + name;
            shapefiles_.push_back({path, ReadFile(path)});
            // shapefiles_.size() - 1 is the index of the file just pushed, which each of its slots
            // records.
            AddSlots(shapefiles_.size() - 1, shapefiles_.back().bytes, slots_);
        }
        world_ = ReadFile(folder + "/relleu.bpw");
        // The project lies in the same folder as the layers its Arxiu keys name without a folder.
        project_ = folder + "/plantat.pjk";
    }

    void Run(const std::uint8_t* data, std::size_t size) {
        // Copies of the originals, so each input plants into unchanged bytes and nothing carries
        // over from the previous input.
        std::vector<Shapefile> files = shapefiles_;
        std::vector<std::string> texts(std::begin(kProjectDefaults), std::end(kProjectDefaults));
        std::vector<std::string> world = WorldLines();
        // Slot numbers run over the binary slots first, then the project's 20 text slots, then the
        // 6 world-file lines.
        const std::size_t slotCount = slots_.size() + kProjectSlots + kWorldSlots;
        // Three bytes per planting: two choose the slot, one the value.
        for (std::size_t i = 0; i + 3 <= size; i += 3) {
            // Two bytes form a number from 0 to 65535 taken modulo slotCount; with 300 slots,
            // bytes 01 2C give 300 and so slot 0. Trailing bytes short of a full triple are
            // ignored, and an empty input draws the unplanted project.
            const std::size_t slot = (std::size_t{data[i]} << 8 | data[i + 1]) % slotCount;
            const std::uint8_t value = data[i + 2];
            if (slot < slots_.size()) {
                Plant(files[slots_[slot].file].bytes, slots_[slot], value);
            } else if (slot < slots_.size() + kProjectSlots) {
                // The value byte picks a text from kTexts modulo 20, so a byte of 24 plants
                // "1e308".
                texts[slot - slots_.size()] = kTexts[value % std::size(kTexts)];
            } else {
                world[slot - slots_.size() - kProjectSlots] = kTexts[value % std::size(kTexts)];
            }
        }
        // Every shapefile is written back, planted or not, so the copy on disk never keeps the
        // previous input's values.
        for (const Shapefile& file : files) {
            std::ofstream(file.path, std::ios::binary | std::ios::trunc) << file.bytes;
        }
        std::string worldText;
        for (const std::string& line : world) {
            // Lines are rejoined with CRLF; WorldLines dropped each line's CR, so it is not
            // doubled.
            worldText += line + "\r\n";
        }
        std::ofstream(SampleLayers() + "/relleu.bpw", std::ios::binary | std::ios::trunc)
            << worldText;
        // The project goes last, so everything it names is already rewritten when RenderProject
        // loads it.
        std::ofstream(project_, std::ios::binary | std::ios::trunc) << ProjectText(texts);
        RenderProject(project_);
    }

private:
    // Writes in host byte order, as Int32At reads, over exactly the 4 or 8 bytes the slot's kind
    // needs.
    static void Plant(std::string& bytes, const Slot& slot, std::uint8_t value) {
        if (slot.count) {
            const std::int32_t count = kCounts[value % std::size(kCounts)];
            std::memcpy(bytes.data() + slot.offset, &count, sizeof count);
        } else {
            const double number = kNumbers[value % std::size(kNumbers)];
            std::memcpy(bytes.data() + slot.offset, &number, sizeof number);
        }
    }

    // Splits the original world file on LF, drops a trailing CR from each line, keeps at most six
    // lines and pads with "0": a four-line file gives its four lines and two "0", an empty one six
    // "0".
    std::vector<std::string> WorldLines() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (lines.size() < kWorldSlots && start < world_.size()) {
            std::size_t end = world_.find('\n', start);
            end = end == std::string::npos ? world_.size() : end;
            std::string line = world_.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
            // Skips the LF; after a final LF start reaches the size, so no empty line is added for
            // it.
            start = end + 1;
        }
        lines.resize(kWorldSlots, "0");
        return lines;
    }

    // Replaces each @i@ once, in index order; a marker is closed on both sides, so @1@ never
    // matches inside @10@, and no planted text contains an @ that could form a new marker.
    static std::string ProjectText(const std::vector<std::string>& texts) {
        std::string text = kProject;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string mark = "@" + std::to_string(i) + "@";
            const auto at = text.find(mark);
            text.replace(at, mark.size(), texts[i]);
        }
        return text;
    }

    std::vector<Shapefile> shapefiles_;
    // Fixed at construction; its order is the numbering of the binary slots in Run.
    std::vector<Slot> slots_;
    // The original world file text, split again on every Run.
    std::string world_;
    std::string project_;
};

}  // namespace

// Runs before any input, so the offscreen QApplication exists before Planting's first Run draws.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input, after LLVMFuzzerInitialize, so the sample copy is made and scanned
    // once per process.
    static Planting planting;
    planting.Run(data, size);
    return 0;
}
