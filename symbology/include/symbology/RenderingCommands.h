#pragma once

#include <QObject>

#include "foundation/ModelessDialogSlot.h"

#include "symbology/frmRepresentacio.h"

class QWidget;

namespace korvalen {

class CommandRegistry;
class ProjectDocument;
class UserInteraction;

// The rendering dialog as the main window runs it: one dialog at a time, for
// the active layer, shown beside the window without blocking it. Owned by the
// main window; the document, interaction, registry and window must outlive it.
class RenderingCommands : public QObject {
    Q_OBJECT

public:
    RenderingCommands(ProjectDocument& document, UserInteraction& interaction,
                      CommandRegistry& commands, QWidget* window);
    ~RenderingCommands() override;

    // Opens the dialog on the active layer (nothing without one), closing a
    // dialog open on another layer.
    void OpenRendering();
    // The open dialog, or nullptr.
    frmRepresentacio* Dialog() const { return dialog_.Get(); }

public slots:
    // The open dialog's texts in the current language.
    void Retranslate();

private:
    ProjectDocument& document_;
    UserInteraction& interaction_;
    CommandRegistry& commands_;
    QWidget* window_ = nullptr;
    ModelessDialogSlot<frmRepresentacio> dialog_;
};

// Registers "layers" (the rendering dialog of the active layer) on `commands`.
void RegisterRenderingCommands(CommandRegistry& registry, RenderingCommands& commands);

}  // namespace korvalen
