#pragma once

// The offscreen application and the sample layers shared by the targets that
// load a whole project and draw it.

#include <string>

namespace korvalen::fuzz {

// Makes the one QApplication of the process, drawing offscreen, with its
// configuration, runtime and data folders inside WorkFolder() so no fuzz run
// touches the user's settings.
void StartApplication(int* argc, char*** argv);

// The folder of the sample project's layers, copied once into WorkFolder()
// (the copy may be changed by a target); answers its path.
const std::string& SampleLayers();

// Loads the project and draws its map into a small picture, as
// `korvalen --render` does; true when the picture was written.
bool RenderProject(const std::string& project);

}  // namespace korvalen::fuzz
