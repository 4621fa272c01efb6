// Tervex links nothing else, so it keeps its own Windows-1252 table; it must read and write
// every byte as the engine does, or a grid comment would change between the two.
#include <gtest/gtest.h>

#include <string>

#include "Text1252.h"
#include "TextEncoding.h"
#include "engine/Windows1252.h"

namespace {

TEST(Windows1252Tables, TervexAndTheEngineAgreeOnEveryByte) {
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const std::string raw(1, static_cast<char>(byte));
        EXPECT_EQ(tervex::detail::codePointOf1252(byte), engine::FromWindows1252(byte))
            << "byte " << b;
        const std::string text = tervex::detail::from1252(raw.data(), 1);
        EXPECT_EQ(text, engine::detail::ToUtf8(raw, 1252)) << "byte " << b;
        // Both write the character back as the byte it came from.
        EXPECT_EQ(tervex::detail::toFixed1252(text, 1), raw) << "byte " << b;
        EXPECT_EQ(engine::ToWindows1252(engine::FromWindows1252(byte)), byte) << "byte " << b;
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
