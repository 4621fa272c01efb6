/*
 * Implements the C entry points that create and release a clsRecursos by class identifier, for
 * callers that load the library at run time.
 */
#include "lexvel/Factory.h"

#include <cctype>
#include <new>
#include <string_view>

#include "lexvel/clsRecursos.h"

namespace {

bool SameClassId(std::string_view given, std::string_view wanted) {
    // Braces are stripped only when both are present, so "{id}" matches but "{id" fails the length
    // test.
    if (given.size() == wanted.size() + 2 && given.front() == '{' && given.back() == '}') {
        given = given.substr(1, given.size() - 2);
    }
    if (given.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(given[i])) !=
            std::toupper(static_cast<unsigned char>(wanted[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" void* lexvel_create_object(const char* classId) {
    if (classId == nullptr || !SameClassId(classId, LEXVEL_CLSID_CLSRECURSOS)) {
        return nullptr;
    }
    // A failed allocation gives a null pointer, so no exception crosses the C boundary.
    return new (std::nothrow) lexvel::clsRecursos();
}

extern "C" void lexvel_release_object(void* object) {
    delete static_cast<lexvel::clsRecursos*>(object);
}
