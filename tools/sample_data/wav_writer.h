// WAV files of the sample data: mono 16-bit PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int SampleRate = 16000;

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples);
