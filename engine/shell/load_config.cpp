// LoadConfig for the games.
#include "engine/shell/load_config.h"

#include "engine/util/message_box_format.h"

// Reads the settings through LoadConfigFile and turns a failure into a message box and 0.
int LoadConfig(ConfigData& config, const char* path) {
    if (!LoadConfigFile(config, path)) {
        MessageBoxFormat("error", "config data open failed");
        return 0;
    }
    return 1;
}
