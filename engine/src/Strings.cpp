/*
 * An ordered string list plus a set of every string added, so that duplicates can be refused while
 * Unique is set.
 */
#include "engine/Strings.h"

namespace engine {

bool Strings::Add(const std::string& text) {
    // Texts are recorded in seen_ even while Unique is off, so turning it on later also refuses
    // texts added before.
    if (Unique && !seen_.insert(text).second) {
        return false;
    }
    if (!Unique) {
        seen_.insert(text);
    }
    items_.push_back(text);
    return true;
}

const std::string& Strings::Item(std::size_t index) const {
    static const std::string empty;
    // An index out of range returns a static empty string instead of throwing.
    return index < items_.size() ? items_[index] : empty;
}

void Strings::Clear() {
    items_.clear();
    seen_.clear();
}

}  // namespace engine
