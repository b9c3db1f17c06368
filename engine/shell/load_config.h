// The games' reader of config.dat.
#pragma once

#include "data/config_data.h"

// Reads the record; when the file cannot be opened shows "config data open
// failed" (caption "error") and returns 0. A 45-byte file in the older layout
// is converted as the settings tool converts it.
int LoadConfig(ConfigData& config, const char* path = "config.dat");
