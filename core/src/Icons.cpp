/*
 * Maps an icon key to one index across two lists: the IconListKeys come first, ManagerIconKeys
 * follow after them, and an unknown key gives -1.
 */
#include "core/Icons.h"

#include "core/BarsTable.h"

namespace korvalen {

int IconIndex(const QString& key) {
    const int own = static_cast<int>(IconListKeys().indexOf(key));
    if (own >= 0) {
        return own;
    }
    const int manager = static_cast<int>(ManagerIconKeys().indexOf(key));
    return manager >= 0 ? static_cast<int>(IconListKeys().size()) + manager : -1;
}

}  // namespace korvalen
