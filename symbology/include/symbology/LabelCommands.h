#pragma once

#include <QObject>

#include "foundation/ModelessDialogSlot.h"

#include "symbology/frmEtiquetes.h"

class QWidget;

namespace korvalen {

class CommandRegistry;
class ProjectDocument;
class UserInteraction;

// The labels dialog as the main window runs it: one dialog at a time, for the
// active vector layer, shown beside the window without blocking it. Owned by
// the main window; the document, interaction and window must outlive it.
class LabelCommands : public QObject {
    Q_OBJECT

public:
    LabelCommands(ProjectDocument& document, UserInteraction& interaction, QWidget* window);
    ~LabelCommands() override;

    // Opens the dialog on the active layer when it is a vector layer, closing
    // a dialog open on another layer; nothing otherwise.
    void OpenLabels();
    frmEtiquetes* Dialog() const { return dialog_.Get(); }

public slots:
    void Retranslate();

private:
    ProjectDocument& document_;
    UserInteraction& interaction_;
    QWidget* window_ = nullptr;
    ModelessDialogSlot<frmEtiquetes> dialog_;
};

// Registers "labels" (the labels dialog of the active vector layer).
void RegisterLabelCommands(CommandRegistry& registry, LabelCommands& commands);

}  // namespace korvalen
