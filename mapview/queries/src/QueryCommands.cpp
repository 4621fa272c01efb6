/*
 * Binds the two query commands to the registry. "find" builds the attribute query dialog on the
 * stack and lets it apply its own condition. "selbylayer" runs the spatial query dialog, keeps its
 * request once accepted, and only then runs the join with the progress bar. The lambdas capture
 * the arguments by reference, so these must outlive the registry.
 */
#include "mapview/queries/QueryCommands.h"

#include <QCoreApplication>

#include "foundation/CommandRegistry.h"
#include "foundation/SessionState.h"
#include "foundation/UserInteraction.h"
#include "mapview/queries/frmBuscarMO.h"
#include "mapview/queries/frmEspacials.h"
#include "mapview/selection/SelectionModel.h"

namespace korvalen {

void RegisterQueryCommands(CommandRegistry& registry, ProjectDocument& document,
                           SelectionModel& selection, UserInteraction& ui, Progress& progress,
                           QWidget* parent) {
    registry.Register(QStringLiteral("find"), [&document, &selection, &ui, parent] {
        frmBuscarMO dialog(document, selection, ui, parent);
        dialog.Buscar();
    });
    registry.Register(QStringLiteral("selbylayer"),
                      [&document, &selection, &ui, &progress, parent] {
                          // The check comes before any dialog opens, so a call made while
                          // Session().Busy is set opens nothing.
                          if (Session().Busy) {
                              return;  // a query is running already
                          }
                          std::optional<SpatialQueryRequest> request;
                          {
                              frmEspacials dialog(document, selection, ui, parent);
                              if (ui.Exec(dialog) == QDialog::Accepted) {
                                  request = dialog.Request();
                              }
                          }
                          if (request) {
                              // Lets the window repaint where the dialog was before the long query
                              // starts.
                              QCoreApplication::processEvents();
                              // The count it answers is not used here; the replaced selection is
                              // the only result.
                              RunSpatialQuery(*request, selection, progress);
                          }
                      });
}

}  // namespace korvalen
