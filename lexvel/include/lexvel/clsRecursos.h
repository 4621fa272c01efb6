#pragma once

#include <cstdint>
#include <string>

namespace lexvel {

// Every user-visible text of the viewer in four languages, handed out by number.
class clsRecursos {
public:
    clsRecursos();
    int LangCount() const { return langCount_; }
    int Language() const { return language_; }
    void Language(int iNouIdioma);
    int LangStep() const { return langStep_; }
    void LangStep(int iNovaBase) { langStep_ = iNovaBase; }
    std::string LangName(int iNumIdioma) const;
    std::string StringGet(int iId) const;

private:
    int language_ = 0;
    int langStep_ = 10000;
    int langCount_ = 0;
};

}  // namespace lexvel
