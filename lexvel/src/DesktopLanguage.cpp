/*
 * Maps POSIX locale names to the library's language numbers and picks the desktop's message
 * language from the environment. DesktopLanguage takes the first set variable of LC_ALL,
 * LC_MESSAGES and LANG. Unless that locale is unset, C or POSIX, it tries each colon-separated
 * LANGUAGE entry through LanguageOfLocale, then the locale itself, then English.
 */
#include "lexvel/DesktopLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace lexvel {

namespace {

constexpr int kEnglish = 3;

// The language codes in the order of the library's language numbers.
constexpr std::array<std::string_view, 4> kCodes{"ca", "es", "eu", "en"};

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

int LanguageOfLocale(std::string_view name) {
    // The code stops at the first '_', '.', '@' or '-': "ca_ES@valencia" gives "ca", while "en"
    // has no separator and substr with npos keeps it whole.
    const std::size_t end = name.find_first_of("_.@-");
    const std::string_view code = name.substr(0, end);
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        const std::string_view wanted = kCodes[i];
        if (code.size() != wanted.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t c = 0; c < code.size(); ++c) {
            // Only the input is lower-cased, since the codes are already lower case, so "EN_gb"
            // gives 3.
            same = same && std::tolower(static_cast<unsigned char>(code[c])) == wanted[c];
        }
        if (same) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DesktopLanguage() {
    std::string_view messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = Environment(name);
        if (!messages.empty()) {
            break;
        }
    }
    // Under the C locale (also "C.UTF-8") gettext ignores LANGUAGE, and so do we.
    const std::string_view base = messages.substr(0, messages.find_first_of(".@"));
    // No locale variable set leaves an empty base, which counts as the C locale.
    if (base.empty() || base == "C" || base == "POSIX") {
        return kEnglish;
    }
    std::string_view list = Environment("LANGUAGE");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const int language = LanguageOfLocale(list.substr(0, colon));
        if (language >= 0) {
            return language;
        }
        // An empty entry, as in "eu::es", gives -1 and is skipped.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    const int language = LanguageOfLocale(messages);
    return language >= 0 ? language : kEnglish;
}

}  // namespace lexvel
