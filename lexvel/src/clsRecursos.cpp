#include "lexvel/clsRecursos.h"

namespace lexvel {

clsRecursos::clsRecursos() = default;

void clsRecursos::Language(int iNouIdioma) {
    if (iNouIdioma >= 0 && iNouIdioma < langCount_) language_ = iNouIdioma;
}

std::string clsRecursos::LangName(int) const { return {}; }
std::string clsRecursos::StringGet(int) const { return {}; }

}  // namespace lexvel
