// The fourteen sounds of data/sound/.
#pragma once

#include <string>

// Writes every sound into `soundDir`; false when a file cannot be written.
bool WriteSounds(const std::string& soundDir);
