#include "lexvel/clsRecursos.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "Pictures.h"
#include "StoredStrings.h"

namespace lexvel {

namespace {

constexpr int kLanguageCountId = 11;
constexpr int kLanguageNameId = 10;

// Text 11 of language 0 as a whole number (surrounding spaces allowed); 0 when
// it is missing or not a number, which leaves only language 0 selectable.
int ReadLanguageCount() {
    const auto stored = detail::FindStoredString(kLanguageCountId);
    if (!stored) {
        return 0;
    }
    std::string_view text = *stored;
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    int count = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (ec != std::errc() || end != text.data() + text.size() || count < 0) {
        return 0;
    }
    return count;
}

std::int64_t NumberOf(int language, int step, int id) {
    return static_cast<std::int64_t>(language) * step + id;
}

// Copies a stored text out; an allocation failure gives "" rather than
// letting an exception leave the library.
std::string CopyOut(std::optional<std::string_view> stored) noexcept {
    if (!stored) {
        return {};
    }
    try {
        return std::string(*stored);
    } catch (...) {
        return {};
    }
}

}  // namespace

clsRecursos::clsRecursos() : langCount_(ReadLanguageCount()) {}

void clsRecursos::Language(int iNouIdioma) {
    if (iNouIdioma >= 0 && iNouIdioma < langCount_) {
        language_ = iNouIdioma;
    }
}

std::string clsRecursos::LangName(int iNumIdioma) const {
    return CopyOut(detail::FindStoredString(NumberOf(iNumIdioma, langStep_, kLanguageNameId)));
}

std::string clsRecursos::StringGet(int iId) const {
    auto stored = detail::FindStoredString(NumberOf(language_, langStep_, iId));
    if (!stored) {
        stored = detail::FindStoredString(iId);
    }
    return CopyOut(stored);
}

std::optional<Picture> clsRecursos::PictureGet(int iId, std::int16_t restype) const {
    try {
        return detail::LoadPicture(iId, restype);
    } catch (...) {
        // Only allocation can fail here; a missing picture is the quiet answer.
        return std::nullopt;
    }
}

}  // namespace lexvel
