// The settings record shared by the three programs: ConfigData and its file
// config.dat (47 bytes, or the older 45-byte layout), the key bindings and the
// key-code table that a binding indexes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int KeyBindingCount = 18;
constexpr int KeyCodeCount = 75;
constexpr int ConfigNameSize = 21;
constexpr std::size_t ConfigFileSize = 47;
constexpr std::size_t ConfigOldFileSize = 45;

// Slots of ConfigData.keys.
enum KeyBinding : int {
    KeyLookUp = 0,
    KeyLookDown,
    KeyTurnLeft,
    KeyTurnRight,
    KeyForward,
    KeyBack,
    KeyStrafeLeft,
    KeyStrafeRight,
    KeyWalk,
    KeyJump,
    KeyReload,
    KeyDropWeapon,
    KeyZoom,
    KeyFireMode,
    KeyChangeWeapon,
    KeyWeapon1,
    KeyWeapon2,
    KeyFire,
};

struct ConfigData {
    uint8_t keys[KeyBindingCount] = {};
    uint8_t mouseSensitivity = 0;
    uint8_t fullScreen = 0;
    uint8_t sound = 0;
    uint8_t blood = 0;
    uint8_t brightness = 0;
    uint8_t invertMouse = 0;
    uint8_t frameSkip = 0;
    uint8_t crosshairChange = 0;
    char name[ConfigNameSize] = {};
};

// Virtual-key code of each binding row (Japanese keyboard layout).
extern const uint8_t KeyCodeTable[KeyCodeCount];
// Display names of the same rows (the settings tool shows them).
extern const char* const KeyNameTable[KeyCodeCount];

// The virtual-key code that binding slot `slot` selects, or 0 (no key) when
// the stored index lies outside the table.
uint8_t BoundKeyCode(const ConfigData& config, int slot);

// Record <-> file bytes, field by field.
void EncodeConfig(const ConfigData& config, uint8_t out[ConfigFileSize]);
// Decodes `size` bytes of a file: exactly 45 is the older layout, converted;
// anything else is the 47-byte layout as far as it goes, the rest zero.
ConfigData DecodeConfig(const uint8_t* bytes, std::size_t size);

// The settings tool's reader: 0 when the file cannot be opened (silently).
int LoadConfigFile(ConfigData& config, const char* path);
// Writes the 47-byte record, replacing the file whole or not at all; on
// false the old file is as it was.
bool SaveConfigFile(const ConfigData& config, const char* path = "config.dat");
void SetDefaultConfig(ConfigData& config);
