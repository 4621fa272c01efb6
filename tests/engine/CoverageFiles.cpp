/*
 * Writes a small test coverage to disk: a "roads" folder of binary files for arcs, polygons,
 * labels and texts, plus an attribute database in a sibling "info" folder. Every file in "roads"
 * is a body behind the same 100-byte header, and every multi-byte number is written most
 * significant byte first. Records builds each variable-length record and its index entry in step.
 * WriteInfo lays out each table as item descriptors (.nit), fixed-size rows (.dat) and an entry in
 * arc.dir. WriteRoadsCoverage is the one function outside the anonymous namespace and writes all
 * of it.
 */
#include "CoverageFiles.h"

#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace enginetest {

namespace {

using Bytes = std::vector<unsigned char>;
using Vertex = std::pair<double, double>;

// Shifts from bit 24 down to 0 so the most significant byte comes first: 300 becomes 00 00 01 2C.
void Int32(Bytes& b, std::int32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> shift));
    }
}

void Int16(Bytes& b, std::int16_t v) {
    b.push_back(static_cast<unsigned char>(static_cast<std::uint16_t>(v) >> 8));
    b.push_back(static_cast<unsigned char>(v));
}

// bit_cast takes the raw bits of the double, which are then written most significant byte first
// like the integers.
void Double(Bytes& b, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int shift = 56; shift >= 0; shift -= 8) {
        b.push_back(static_cast<unsigned char>(bits >> shift));
    }
}

// Copies s and pads it to width with pad. A string longer than width is cut at width.
void Text(Bytes& b, const std::string& s, std::size_t width, char pad = ' ') {
    for (std::size_t i = 0; i < width; ++i) {
        b.push_back(static_cast<unsigned char>(i < s.size() ? s[i] : pad));
    }
}

void Zeros(Bytes& b, std::size_t n) {
    b.insert(b.end(), n, 0);
}

/// The 100-byte header of coverage files: signature, precision (negative: double) and the
/// file's length in 16-bit words.
Bytes WithHeader(const Bytes& body) {
    // The length field counts the header as well: a 40-byte body gives (100 + 40) / 2 = 70 words.
    // Three ints and 12 zeros put the length at byte 24. The 72 zeros after it bring the header to
    // 100 bytes.
    Bytes b;
    Int32(b, 9993);
    Int32(b, -1);
    Int32(b, 0);
    Zeros(b, 12);
    Int32(b, static_cast<std::int32_t>((100 + body.size()) / 2));
    Zeros(b, 72);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Replaces any existing file with exactly these bytes.
void Save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

/// Records of variable length (arcs, polygons, texts): number, length in words, content; and
/// the index of where each starts.
struct Records {
    Bytes body;
    Bytes index;
    // start is the record's byte position in the finished file, behind the 100-byte header. The
    // first record sits at byte 100, which the index stores as word 50. The index entry is
    // appended before the record header, so index.size() / 8 numbers the records from 1. Each
    // record header takes 8 bytes of the body in front of its content.
    void Add(const Bytes& content) {
        const auto start = static_cast<std::int32_t>(100 + body.size());
        Int32(index, start / 2);
        Int32(index, static_cast<std::int32_t>(content.size() / 2));
        Int32(body, static_cast<std::int32_t>(index.size() / 8));
        Int32(body, static_cast<std::int32_t>(content.size() / 2));
        body.insert(body.end(), content.begin(), content.end());
    }
};

struct ArcRecord {
    std::int32_t fromNode, toNode, leftPoly, rightPoly;
    std::vector<Vertex> vertices;
};

// Each arc's content is a running id from 1, its two nodes, its left and right polygons and its
// vertex count. These are six ints (24 bytes), followed by 16 bytes of x and y per vertex.
Records Arcs(const std::vector<ArcRecord>& arcs) {
    Records r;
    std::int32_t id = 0;
    for (const auto& a : arcs) {
        Bytes c;
        for (std::int32_t v : {++id, a.fromNode, a.toNode, a.leftPoly, a.rightPoly,
                               static_cast<std::int32_t>(a.vertices.size())}) {
            Int32(c, v);
        }
        for (const auto& [x, y] : a.vertices) {
            Double(c, x);
            Double(c, y);
        }
        r.Add(c);
    }
    return r;
}

/// Polygon arc lists: the bounding box, then (arc, from node, adjacent polygon) triples.
Records Polygons(const std::vector<std::vector<std::int32_t>>& arcLists) {
    Records r;
    for (const auto& arcs : arcLists) {
        Bytes c;
        // Every polygon gets the same box from 0,0 to 10,10, and every arc in its list gets zero
        // for its from node and adjacent polygon.
        for (double v : {0.0, 0.0, 10.0, 10.0}) {
            Double(c, v);
        }
        Int32(c, static_cast<std::int32_t>(arcs.size()));
        for (std::int32_t arc : arcs) {
            Int32(c, arc);
            Int32(c, 0);
            Int32(c, 0);
        }
        r.Add(c);
    }
    return r;
}

Records Texts(const std::vector<std::pair<std::string, Vertex>>& texts) {
    Records r;
    std::int32_t id = 0;
    for (const auto& [text, at] : texts) {
        Bytes c;
        // The running id from 1 is followed by a 1.
        for (std::int32_t v : {++id, 1}) {
            Int32(c, v);
        }
        Zeros(c, 4);  // a float nobody reads
        for (std::int32_t v : {1, 1, 0, static_cast<std::int32_t>(text.size()), 0}) {
            Int32(c, v);  // symbol, line vertices, unknown, characters, arrow vertices
        }
        Zeros(c, 80);  // justification tables
        for (double v : {1.5, 0.0, 0.0}) {
            Double(c, v);  // height and two unused values
        }
        // The text is padded with NULs to a multiple of four bytes: "Main" stays at 4 and "North"
        // grows to 8.
        Text(c, text, (text.size() + 3) / 4 * 4, '\0');
        Double(c, at.first);
        Double(c, at.second);
        Zeros(c, 8);
        r.Add(c);
    }
    return r;
}

using Value = std::variant<std::int32_t, double, std::string>;

struct Item {
    std::string name;
    // size is the number of bytes the item takes in each row.
    int type;  // 2 text, 5 binary integer, 6 binary real
    int size;
};

struct Table {
    std::string name;
    std::vector<Item> items;
    std::vector<std::vector<Value>> rows;
};

Item I4(const std::string& name) {
    return {name, 5, 4};
}
Item I2(const std::string& name) {
    return {name, 5, 2};
}
Item F8(const std::string& name) {
    return {name, 6, 8};
}
Item C(const std::string& name, int width) {
    return {name, 2, width};
}

// Each table gets the next stem, ARC0000 and on, and one 144-byte descriptor per item. Item
// offsets start at 1 and each item starts right after the previous one.
void WriteInfo(const std::filesystem::path& info, const std::vector<Table>& tables) {
    std::filesystem::create_directories(info);
    Bytes dir;
    int number = 0;
    for (const auto& table : tables) {
        const std::string stem = "ARC000" + std::to_string(number++);
        Bytes nit;
        int offset = 1;
        std::int16_t index = 0;
        for (const auto& item : table.items) {
            Text(nit, item.name, 16);
            // The width is 18 for reals, 5 for binary integers and the byte size for text.
            // Decimals are 5 for reals and -1 for the others.
            const int width = item.type == 6 ? 18 : item.type == 5 ? 5 : item.size;
            const int decimals = item.type == 6 ? 5 : -1;
            for (int v :
                 {item.size, -1, offset, 4, -1, width, decimals, item.type, 0, -1, -1, -1, -1}) {
                Int16(nit, static_cast<std::int16_t>(v));
            }
            Text(nit, "", 16);
            Zeros(nit, 56);
            Int16(nit, ++index);
            Zeros(nit, 28);
            offset += item.size;
        }
        // offset ends at 1 plus the sum of the sizes, so this is that sum rounded up to even.
        // ROADS.AAT's 40 bytes give 40; 15 bytes would give 16.
        const std::size_t recordSize = static_cast<std::size_t>(offset) / 2 * 2;
        Bytes dat;
        for (const auto& row : table.rows) {
            Bytes record;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Cells are matched to items by position. An int32 cell takes two or four bytes
                // depending on its item's size.
                if (const auto* n = std::get_if<std::int32_t>(&row[i])) {
                    if (table.items[i].size == 2) {
                        Int16(record, static_cast<std::int16_t>(*n));
                    } else {
                        Int32(record, *n);
                    }
                } else if (const auto* d = std::get_if<double>(&row[i])) {
                    Double(record, *d);
                } else {
                    Text(record, std::get<std::string>(row[i]),
                         static_cast<std::size_t>(table.items[i].size));
                }
            }
            // Rows are padded with spaces to the common record size, so every row in .dat has the
            // same length.
            record.resize(recordSize, ' ');
            dat.insert(dat.end(), record.begin(), record.end());
        }
        // arc.dir names the files in capitals; on disk they are in lower case.
        std::string file = stem;
        for (char& c : file) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        Save(info / (file + ".nit"), nit);
        Save(info / (file + ".dat"), dat);
        // Each table's arc.dir entry gives its name, its file stem, item count, record size and
        // row count, in 380 bytes per table.
        Text(dir, table.name, 32);
        Text(dir, stem, 8);
        Int16(dir, static_cast<std::int16_t>(table.items.size()));
        Int16(dir, static_cast<std::int16_t>(recordSize));
        Zeros(dir, 20);
        Int32(dir, static_cast<std::int32_t>(table.rows.size()));
        Zeros(dir, 10);
        Text(dir, "", 2);
        Zeros(dir, 300);
    }
    Save(info / "arc.dir", dir);
}

}  // namespace

void WriteRoadsCoverage(const std::string& folder) {
    const std::filesystem::path root(folder);
    const std::filesystem::path cover = root / "roads";
    std::filesystem::create_directories(cover);
    // Arc 1 runs up x = 5 with polygon 2 on its left and 3 on its right. Arcs 2 and 3 trace the
    // west and east halves of the square, with polygon 1 on their right.
    const Records arcs = Arcs({{1, 2, 2, 3, {{5, 0}, {5, 10}}},
                               {2, 1, 2, 1, {{5, 10}, {0, 10}, {0, 0}, {5, 0}}},
                               {1, 2, 3, 1, {{5, 0}, {10, 0}, {10, 10}, {5, 10}}}});
    Save(cover / "arc.adf", WithHeader(arcs.body));
    Save(cover / "arx.adf", WithHeader(arcs.index));
    // Polygon 1 is the universe outside the square.
    const Records pal = Polygons({{2, 3}, {1, 2}, {-1, 3}});
    Save(cover / "pal.adf", WithHeader(pal.body));
    Save(cover / "pax.adf", WithHeader(pal.index));
    // A second polygon set of two polygons is written as a body only, with no index file.
    // ROADS.PATCOUNTY below has a row for each of them.
    Save(cover / "county.pal", WithHeader(Polygons({{1, 2}, {2, 3}}).body));
    Bytes labels;
    // Labels 10 and 20 sit inside polygons 2 and 3, and each writes its point three times.
    for (const auto& [id, poly, x, y] :
         {std::tuple{10, 2, 2.0, 5.0}, std::tuple{20, 3, 7.0, 5.0}}) {
        Int32(labels, id);
        Int32(labels, poly);
        for (int k = 0; k < 3; ++k) {
            Double(labels, x);
            Double(labels, y);
        }
    }
    Save(cover / "lab.adf", WithHeader(labels));
    Save(cover / "txt.adf", WithHeader(Texts({{"Main", {1, 1}}}).body));
    // A second text set of two texts, matched by the two rows of ROADS.TATNAMES.
    Save(cover / "names.txt", WithHeader(Texts({{"North", {2, 9}}, {"South", {2, 1}}}).body));

    using V = std::vector<Value>;
    // The AAT rows repeat the arcs' nodes and polygons in arc order. The PAT rows follow polygons
    // 1 to 3, with polygon 1 given a negative area, and label ids 10 and 20 appear there as
    // ROADS-ID. ELEV is the one two-byte integer.
    WriteInfo(
        root / "info",
        {{"ROADS.AAT",
          {I4("FNODE#"), I4("TNODE#"), I4("LPOLY#"), I4("RPOLY#"), F8("LENGTH"), I4("ROADS#"),
           I4("ROADS-ID"), C("KIND", 8)},
          {V{1, 2, 2, 3, 10.0, 1, 1, std::string("border")},
           V{2, 1, 2, 1, 20.0, 2, 2, std::string("west")},
           V{1, 2, 3, 1, 20.0, 3, 3, std::string("east")}}},
         {"ROADS.PAT",
          {F8("AREA"), F8("PERIMETER"), I4("ROADS#"), I4("ROADS-ID"), C("NAME", 12)},
          {V{-100.0, 40.0, 1, 0, std::string()}, V{50.0, 30.0, 2, 10, std::string("Westfield")},
           V{50.0, 30.0, 3, 20, std::string("Eastfield")}}},
         {"ROADS.NAT",
          {I4("ARC#"), I4("ROADS#"), I4("ROADS-ID"), I2("ELEV")},
          {V{1, 1, 101, 300}, V{1, 2, 102, 350}, V{0, 3, 103, 0}}},
         {"ROADS.PATCOUNTY",
          {F8("AREA"), F8("PERIMETER"), I4("COUNTY#"), I4("COUNTY-ID"), C("CNAME", 10)},
          {V{50.0, 30.0, 1, 6, std::string("Vallfosca")},
           V{100.0, 40.0, 2, 7, std::string("Pallars")}}},
         {"ROADS.TATNAMES",
          {I4("NAMES#"), I4("NAMES-ID"), C("STYLE", 6)},
          {V{1, 1, std::string("big")}, V{2, 2, std::string("small")}}},
         {"ROADS.SECBUS",
          {I4("ARCLINK#"), F8("F-MEAS"), F8("T-MEAS"), F8("F-POS"), F8("T-POS"), I4("ROUTELINK#"),
           I4("BUS#"), I4("BUS-ID")},
          {V{3, 0.0, 20.0, 0.0, 100.0, 1, 1, 1}, V{1, 0.0, 5.0, 50.0, 100.0, 2, 2, 2},
           V{2, 5.0, 10.0, 0.0, 25.0, 2, 3, 3}, V{1, 20.0, 25.0, 100.0, 50.0, 1, 4, 4}}},
         {"ROADS.RATBUS",
          {I4("BUS#"), I4("BUS-ID"), C("LINE", 10)},
          {V{1, 11, std::string("L1")}, V{2, 12, std::string("L2")}}}});
}

}  // namespace enginetest
