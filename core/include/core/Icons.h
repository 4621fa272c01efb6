#pragma once

#include <QString>

#include "foundation/Icons.h"

namespace korvalen {

// Position of a key in the icon lists: `ilsIcones` first (0 …), then
// `ilsGestor` after it; -1 for an unknown key.
int IconIndex(const QString& key);

}  // namespace korvalen
