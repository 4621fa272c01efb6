// Tervex links nothing else, so it keeps its own Windows-1252 table; it must read and write
// every byte as the engine does, or a grid comment would change between the two.
#include <gtest/gtest.h>

#include <string>

#include "Text1252.h"
#include "engine/Windows1252.h"

namespace {

std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

TEST(Windows1252Tables, TervexAndTheEngineAgreeOnEveryByte) {
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t engineChar = engine::FromWindows1252(byte);
        EXPECT_EQ(tervex::detail::codePointOf1252(byte), engineChar) << "byte " << b;
        const char raw = static_cast<char>(byte);
        EXPECT_EQ(tervex::detail::from1252(&raw, 1), Utf8Of(engineChar)) << "byte " << b;
        // Both write the character back as the byte it came from.
        EXPECT_EQ(engine::ToWindows1252(engineChar), byte) << "byte " << b;
        EXPECT_EQ(tervex::detail::toFixed1252(Utf8Of(engineChar), 1), std::string(1, raw))
            << "byte " << b;
    }
}

TEST(Windows1252Tables, UndefinedBytesAreTheirControls) {
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(engine::FromWindows1252(byte), char32_t{byte});
        EXPECT_EQ(engine::ToWindows1252(char32_t{byte}), byte);
    }
    // Characters the code page has no byte for stay out of it.
    EXPECT_FALSE(engine::ToWindows1252(U'\u0080').has_value());
    EXPECT_FALSE(engine::ToWindows1252(U'\u2126').has_value());
    EXPECT_EQ(tervex::detail::toFixed1252("\xC2\x80", 1), "?");
}

}  // namespace
