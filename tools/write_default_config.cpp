// Writes config.dat with the default settings into the working folder.
#include "data/config_data.h"

int main() {
    ConfigData config;
    SetDefaultConfig(config);
    if (!SaveConfigFile(config, "config.dat")) return 1;
    return 0;
}
