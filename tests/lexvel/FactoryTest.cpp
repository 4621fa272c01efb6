/*
 * Tests the C-style factory. lexvel_create_object returns a new clsRecursos for its class
 * identifier, written with or without braces and in either case. It returns nullptr for any other
 * identifier, and each object is freed with lexvel_release_object.
 */
#include <gtest/gtest.h>

#include "lexvel/Factory.h"
#include "lexvel/clsRecursos.h"

namespace {

TEST(Factory, CreatesClsRecursosByItsClassIdentifier) {
    const char* accepted[] = {
        "D39C46AD-F6B1-4CF6-B6AA-9750B7C2AB93",
        "{D39C46AD-F6B1-4CF6-B6AA-9750B7C2AB93}",
        "d39c46ad-f6b1-4cf6-b6aa-9750b7c2ab93",
    };
    for (const char* id : accepted) {
        void* object = lexvel_create_object(id);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_EQ(static_cast<lexvel::clsRecursos*>(object)->LangName(3), "English");
        lexvel_release_object(object);
    }
}

TEST(Factory, RefusesOtherIdentifiers) {
    // Refused: one digit short, and an opening brace with no closing one.
    const char* refused[] = {
        "64FAF3E7-25C8-4E73-B5CB-0238A967AE40",  // the interface, not the class
        "D39C46AD-F6B1-4CF6-B6AA-9750B7C2AB9",
        "{D39C46AD-F6B1-4CF6-B6AA-9750B7C2AB93",
        "",
    };
    for (const char* id : refused) {
        EXPECT_EQ(lexvel_create_object(id), nullptr) << id;
    }
    // A null identifier gives nullptr, and releasing nullptr must return without fault.
    EXPECT_EQ(lexvel_create_object(nullptr), nullptr);
    lexvel_release_object(nullptr);
}

}  // namespace
