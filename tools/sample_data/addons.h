// The sample add-on missions in the "addon" folder beside data/: a night
// version of the training yard (its own block, point and message files,
// paths written with backslashes) and a crate depot whose resource file
// brings its own article model, texture and hit sound, to be shot to pieces.
#pragma once

#include <string>
#include <vector>

#include "tools/sample_data/maps.h"

// Writes the add-ons into `addonDir`; false when a file cannot be written.
bool WriteAddons(const std::string& addonDir, const std::vector<SampleMap>& maps);
