#pragma once

// Creation of the library's class by class identifier, for callers that pick
// their language library at run time (dlopen + dlsym) instead of linking it.

#ifdef __cplusplus
extern "C" {
#endif

// Class identifier of clsRecursos.
#define LEXVEL_CLSID_CLSRECURSOS "D39C46AD-F6B1-4CF6-B6AA-9750B7C2AB93"

// A new lexvel::clsRecursos when classId names it (case-insensitive, braces
// optional), otherwise a null pointer. Release it with lexvel_release_object.
void* lexvel_create_object(const char* classId);

// Releases an object made by lexvel_create_object; a null pointer is ignored.
void lexvel_release_object(void* object);

#ifdef __cplusplus
}
#endif
