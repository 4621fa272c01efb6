#pragma once

#include <string_view>

namespace lexvel {

// The language number of the library (0 Catalan, 1 Castilian, 2 Basque,
// 3 English) that a POSIX locale or language name asks for: "ca_ES.UTF-8",
// "ca_ES@valencia", "es", "eu_ES", "en_GB"; -1 for any other ("C", "fr_FR").
int LanguageOfLocale(std::string_view name);

// The language the desktop shows its messages in, as gettext chooses it:
// the messages locale is the first of LC_ALL, LC_MESSAGES and LANG that is
// set; unless it is "C", "C.UTF-8" or "POSIX", the entries of LANGUAGE ("eu:es") come
// first. The first of these that names a language of the library gives its
// number; English (3) when none does.
int DesktopLanguage();

}  // namespace lexvel
