#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lexvel/Picture.h"

namespace lexvel {

// Every user-visible text of the viewer in four languages (0 Catalan,
// 1 Castilian Spanish, 2 Basque, 3 English), plus a few pictures, handed out
// by number. Text t of language L is stored under number L × 10000 + t; a text
// missing from the current language is served from language 0. Nothing here
// throws or reports errors: failed lookups give "" or std::nullopt. Texts are
// UTF-8 and may hold the placeholders "@1", "@2", ... (arguments), "@0" (line
// break) and "@@" (a literal "@") that the caller's text function resolves.
// Objects are independent of one another; each is meant for one thread.
class clsRecursos {
public:
    clsRecursos();

    // Number of languages of the table (text 11 of language 0).
    int LangCount() const { return langCount_; }

    int Language() const { return language_; }
    // Taken only when 0 <= iNouIdioma < LangCount(); otherwise ignored.
    void Language(int iNouIdioma);

    // Distance between the language blocks of the numbering; any value is taken.
    int LangStep() const { return langStep_; }
    void LangStep(int iNovaBase) { langStep_ = iNovaBase; }

    // Own name of language iNumIdioma (its text 10), or "" when there is none.
    std::string LangName(int iNumIdioma) const;

    // Text iId in the current language, else in language 0, else "". A text
    // that exists is returned as stored, even when empty.
    std::string StringGet(int iId) const;

    // Picture iId stored as `restype` (0 bitmap, 1 icon, 2 cursor), or
    // std::nullopt when there is no such picture of that kind.
    std::optional<Picture> PictureGet(int iId, std::int16_t restype) const;

private:
    int language_ = 0;
    int langStep_ = 10000;
    int langCount_ = 0;
};

}  // namespace lexvel
