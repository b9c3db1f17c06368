// config.dat reading and writing and the key tables.
#include "data/config_data.h"

#include <cstdio>
#include <cstring>

#include "platform/byte_reader.h"
#include "platform/file_io.h"

// Converts the settings record to and from its 47-byte file form, supplies default settings and
// turns a stored binding into a virtual-key code. Loading passes the raw bytes through
// DecodeConfig; saving encodes the whole record before the file is replaced. A binding stores a
// row number of KeyCodeTable, not a key code, so the row order is part of the file format: moving
// a row changes what existing files mean.
const uint8_t KeyCodeTable[KeyCodeCount] = {
    0x26, 0x28, 0x25, 0x27,                                            // arrows
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,        // keypad 0-9
    0x08, 0x0D, 0x09, 0x20, 0x01, 0x02, 0x10, 0x11,                    // BS .. CTRL
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,        // digits
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B,  // A-K
    0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56,  // L-V
    0x57, 0x58, 0x59, 0x5A,                                            // W-Z
    0xBF, 0xBA, 0xBB, 0xBD, 0xC0, 0xDB, 0xDD, 0xE2, 0xDC, 0xBC, 0xBE,
    0xDE, 0x6A, 0x6F, 0x6B, 0x6D, 0x6E,
};

// Must match KeyCodeTable row for row: row 54 is "W" here and 0x57 there.
const char* const KeyNameTable[KeyCodeCount] = {
    "UP",    "DOWN", "LEFT", "RIGHT", "NUM0", "NUM1",      "NUM2", "NUM3",  "NUM4",    "NUM5",
    "NUM6",  "NUM7", "NUM8", "NUM9",  "BS",   "ENTER",     "TAB",  "SPACE", "MOUSE L", "MOUSE R",
    "SHIFT", "CTRL", "0",    "1",     "2",    "3",         "4",    "5",     "6",       "7",
    "8",     "9",    "A",    "B",     "C",    "D",         "E",    "F",     "G",       "H",
    "I",     "J",    "K",    "L",     "M",    "N",         "O",    "P",     "Q",       "R",
    "S",     "T",    "U",    "V",     "W",    "X",         "Y",    "Z",     "/",       ":",
    ";",     "-",    "@",    "[",     "]",    "BACKSLASH", "\\",   ",",     ".",       "^",
    "NUM*",  "NUM/", "NUM+", "NUM-",  "NUM.",
};

// The stored index is unsigned, so only its upper bound needs a test. A default KeyForward holds
// 54, which yields 0x57, the W key.
uint8_t BoundKeyCode(const ConfigData& config, int slot) {
    if (slot < 0 || slot >= KeyBindingCount) return 0;
    uint8_t index = config.keys[slot];
    return index < KeyCodeCount ? KeyCodeTable[index] : 0;
}

// Offsets are fixed: 18 key bytes, eight one-byte settings at 18 to 25, then 21 name bytes from
// 26, 47 in all. DecodeConfig reads the same order, so the two must change together.
void EncodeConfig(const ConfigData& c, uint8_t out[ConfigFileSize]) {
    std::memcpy(out, c.keys, KeyBindingCount);
    out[18] = c.mouseSensitivity;
    out[19] = c.fullScreen;
    out[20] = c.sound;
    out[21] = c.blood;
    out[22] = c.brightness;
    out[23] = c.invertMouse;
    out[24] = c.frameSkip;
    out[25] = c.crosshairChange;
    std::memcpy(out + 26, c.name, ConfigNameSize);
}

ConfigData DecodeConfig(const uint8_t* bytes, std::size_t size) {
    // A short file reads as if zeros followed it; bytes past the record are
    // not read.
    uint8_t raw[ConfigFileSize] = {};
    ByteReader file(bytes, size);
    if (size == ConfigOldFileSize) {
        // Older layout: no frameSkip and crosshairChange, the name at offset 24.
        file.Bytes(raw, 24);
        // Bytes 24 and 25 of raw stay zero, so both settings missing from the old layout decode as
        // 0.
        file.Bytes(raw + 26, ConfigNameSize);
    } else {
        file.Bytes(raw, size < ConfigFileSize ? size : ConfigFileSize);
    }
    ByteReader in(raw, sizeof raw);
    ConfigData c;
    in.Bytes(c.keys, KeyBindingCount);
    c.mouseSensitivity = in.U8();
    c.fullScreen = in.U8();
    c.sound = in.U8();
    c.blood = in.U8();
    c.brightness = in.U8();
    c.invertMouse = in.U8();
    c.frameSkip = in.U8();
    c.crosshairChange = in.U8();
    in.Bytes(c.name, ConfigNameSize);
    // The record's name is always terminated, whatever the file held.
    c.name[ConfigNameSize - 1] = '\0';
    return c;
}

int LoadConfigFile(ConfigData& config, const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    uint8_t bytes[ConfigFileSize + 1] = {};
    std::size_t size = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    // An empty file still counts as loaded: size is 0 and every setting becomes zero.
    config = DecodeConfig(bytes, size);
    return 1;
}

bool SaveConfigFile(const ConfigData& config, const char* path) {
    uint8_t bytes[ConfigFileSize];
    EncodeConfig(config, bytes);
    return WriteFileAtomically(path, bytes, sizeof bytes);
}

void SetDefaultConfig(ConfigData& config) {
    // Rows of KeyCodeTable in KeyBinding order: 54, 50, 32, 35 are W, S, A, D, and the final 18 is
    // the left mouse button.
    static const uint8_t defaultKeys[KeyBindingCount] = {0,  1,  2,  3,  54, 50, 32, 35, 16,
                                                         17, 49, 38, 20, 55, 57, 23, 24, 18};
    // Clears the bytes behind the short default name too, since EncodeConfig writes all 21 of
    // them.
    config = ConfigData{};
    std::memcpy(config.keys, defaultKeys, KeyBindingCount);
    config.mouseSensitivity = 25;
    config.fullScreen = 1;
    config.sound = 1;
    config.blood = 1;
    config.brightness = 4;
    config.invertMouse = 0;
    config.frameSkip = 0;
    config.crosshairChange = 0;
    std::strcpy(config.name, "vavozudodo");
}
