/*
 * Tests two functions. LanguageOfLocale maps one locale name to a language index, or to -1 when it
 * is none of ours. DesktopLanguage reads the locale variables in priority order and falls back to
 * 3 (English). The second test changes the process environment. LocaleEnvironment records the four
 * variables when it is built and puts them back when it is destroyed, so later tests see the
 * process's own values.
 */
#include "lexvel/DesktopLanguage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Only the language part of the name counts, and case is ignored. "CA_AD" and "ca_ES@valencia"
// give 0, and "en-US" gives 3. A three-letter "cat", a lone "e", other languages and the C and
// POSIX locales all give -1.
TEST(DesktopLanguage, LocaleNamesGiveTheirLanguage) {
    const struct {
        const char* name;
        int language;
    } cases[] = {
        {"ca", 0},          {"ca_ES.UTF-8", 0},  {"ca_ES@valencia", 0},
        {"CA_AD", 0},       {"es_ES.UTF-8", 1},  {"es_MX", 1},
        {"eu_ES.UTF-8", 2}, {"eu", 2},           {"en_GB.UTF-8", 3},
        {"en-US", 3},       {"fr_FR.UTF-8", -1}, {"C", -1},
        {"C.UTF-8", -1},    {"POSIX", -1},       {"", -1},
        {"cat", -1},        {"e", -1},           {"gl_ES.UTF-8", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lexvel::LanguageOfLocale(c.name), c.language) << c.name;
    }
}

// Sets the locale variables for one case and puts the process's own back.
class LocaleEnvironment {
public:
    // saved_ uses the same order, so slot i holds the value of kNames[i].
    static constexpr std::array<const char*, 4> kNames{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    // A variable that is unset leaves its slot empty. The destructor then unsets it, rather than
    // setting it to an empty string.
    LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (const char* value = std::getenv(kNames[i])) {
                saved_[i] = value;
            }
        }
    }
    // Every variable is restored, including those the cases set that were unset at the start.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    // nullptr unsets the variable. Any other value, "" included, is set with overwrite, which
    // keeps an empty value distinct from an unset one.
    static void Set(const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }

private:
    std::array<std::optional<std::string>, 4> saved_;
};

TEST(DesktopLanguage, FollowsTheMessagesLocaleAsGettextDoes) {
    const struct {
        const char* language;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; nullptr is unset
        const char* all;
        const char* messages;
        const char* lang;
        int expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 3},  // nothing set: English
        {nullptr, nullptr, nullptr, "ca_ES.UTF-8", 0},
        {nullptr, nullptr, nullptr, "es_ES.UTF-8", 1},
        {nullptr, nullptr, nullptr, "eu_ES.UTF-8", 2},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", 3},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", 3},        // not ours: English
        {nullptr, "es_ES.UTF-8", nullptr, "ca_ES.UTF-8", 1},  // LC_ALL wins over LANG
        {nullptr, nullptr, "eu_ES.UTF-8", "ca_ES.UTF-8", 2},  // LC_MESSAGES wins over LANG
        {nullptr, "", "eu_ES.UTF-8", "ca_ES.UTF-8", 2},       // an empty value counts as unset
        {"fr:eu:es", nullptr, nullptr, "ca_ES.UTF-8", 2},     // LANGUAGE first, ours only
        {"fr", nullptr, nullptr, "ca_ES.UTF-8", 0},           // none of ours: the locale
        {"es", "C", nullptr, "ca_ES.UTF-8", 3},               // the C locale ignores LANGUAGE
        {"eu", nullptr, nullptr, "C.UTF-8", 3},
        {"", nullptr, nullptr, "es_AR.UTF-8", 1},
    };
    // Built once before the loop, so the environment is restored only when the test ends. Each
    // case sets all four variables, so nothing carries over from the case before.
    LocaleEnvironment environment;
    for (const auto& c : cases) {
        LocaleEnvironment::Set("LANGUAGE", c.language);
        LocaleEnvironment::Set("LC_ALL", c.all);
        LocaleEnvironment::Set("LC_MESSAGES", c.messages);
        LocaleEnvironment::Set("LANG", c.lang);
        EXPECT_EQ(lexvel::DesktopLanguage(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
