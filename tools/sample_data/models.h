// The .x models of the mesh table: humans, arms, weapons, the bullet, the
// articles and the sky dome.
#pragma once

#include <string>

// Writes every model under `dataDir` (model/, model/weapon/, article/, sky/).
bool WriteModels(const std::string& dataDir);
