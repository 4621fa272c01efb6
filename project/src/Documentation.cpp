/*
 * Never reads a documentation file: both arguments are ignored and the result is always false.
 */
#include "project/LayerSettings.h"

namespace korvalen {

bool ReadDocumentationFile(const QString& id, const QString& layerFile) {
    Q_UNUSED(id);
    Q_UNUSED(layerFile);
    return false;
}

}  // namespace korvalen
