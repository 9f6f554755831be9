#pragma once
// `thornvale scene check <map>`: whether a map's scene can carry the map's configuration. Every error
// names the object path it is about, so a designer finds the object at once.
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace thornvale {

// Checks a loaded map scene against the loaded configuration tables (buildings and combat). Answers
// the errors, empty when the scene is sound.
std::vector<std::string> CheckMapScene(const Scene& scene);

// Loads the configuration (start-up tables, then those of `map`) and the scene "Scenes/<map>" through
// the installed Resources, and checks them. A scene that cannot be loaded gives its load error.
std::vector<std::string> CheckMapScene(const std::string& map);

}  // namespace thornvale
