/*
 * Ties a layer dialog to its layer: the dialog closes when that layer is about to be removed or
 * the project closes, and the caller's record pointer is set to null first so the dialog code no
 * longer uses it.
 */
#include "project/LayerDialog.h"

#include <QDialog>

#include "project/ProjectDocument.h"

namespace korvalen {

void CloseWithLayer(QDialog& dialog, ProjectDocument& document, LayerRecord*& record) {
    // The connections end with the dialog, and `record` lives as long as it.
    QObject::connect(&document, &ProjectDocument::layerRemoving, &dialog,
                     [&dialog, &record](LayerRecord* going) {
                         // Removal of any other layer leaves the dialog open.
                         if (going == record) {
                             record = nullptr;
                             dialog.close();
                         }
                     });
    QObject::connect(&document, &ProjectDocument::projectClosed, &dialog, [&dialog, &record] {
        record = nullptr;
        dialog.close();
    });
}

void CloseToOwner(QWidget& dialog) {
    // The owner is activated before closing, so it, and not some other window, gets the focus
    // back.
    if (QWidget* owner = dialog.parentWidget()) {
        owner->activateWindow();
    }
    dialog.close();
}

}  // namespace korvalen
