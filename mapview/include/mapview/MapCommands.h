#pragma once

namespace korvalen {

class CommandRegistry;
class MapController;
class ProjectDocument;

// Registers the commands of the map view on `tools`: the tools "arrow", "zoomin", "zoomout",
// "pan", "rule" and "area" (the tool, its pressed button and its pointer), and the view commands
// "panto", "zoomextension", "zoomactive" (the document's active layer), "zoomselection",
// "zoomprevious", "zoomnext" (each followed by the scale) and "refresh". The registry keeps
// references to `tools` and `document`, which must outlive it.
void RegisterMapCommands(CommandRegistry& registry, MapController& tools,
                         const ProjectDocument& document);

}  // namespace korvalen
