// Writes config.dat with the default settings into the working folder.
#include "data/config_data.h"

int main() {
    ConfigData config;
    SetDefaultConfig(config);
    SaveConfigFile(config, "config.dat");
    return 0;
}
