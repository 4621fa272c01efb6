#pragma once

class QDialog;
class QWidget;

namespace korvalen {

class ProjectDocument;
struct LayerRecord;

// A layer's modeless dialog (rendering, labels, properties) closes when its
// layer is removed or the project closes. `record` is the dialog's own member
// naming its layer; it is set to nullptr before the dialog closes, so that
// nothing the closing does reaches the layer that goes.
void CloseWithLayer(QDialog& dialog, ProjectDocument& document, LayerRecord*& record);

// What the dialogs' "Exit" button does: the window the dialog stands beside
// gets the focus back, and the dialog closes.
void CloseToOwner(QWidget& dialog);

}  // namespace korvalen
