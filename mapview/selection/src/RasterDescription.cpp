/*
 * Gives an image value's description; a record whose description table is not open gets an empty
 * string.
 */
#include "mapview/selection/RasterDescription.h"

#include "project/LayerRecord.h"

namespace korvalen {

QString RasterDescription(ProjectDocument&, LayerRecord& record, double) {
    if (!record.dbOpened) {
        return QString();
    }
    return QString();
}

}  // namespace korvalen
