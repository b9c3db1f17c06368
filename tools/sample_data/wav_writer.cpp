// RIFF/WAVE writer.
#include "tools/sample_data/wav_writer.h"

#include "tools/sample_data/byte_writer.h"

// Builds the file in memory, a 44-byte header followed by the samples, and writes it in one call.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size excludes its first 8 bytes, hence 44 - 8 = 36; one second of sound, 32000
    // bytes, gives 32036.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, SampleRate);
    PutU32(out, SampleRate * 2);
    PutU16(out, 2);   // block align
    PutU16(out, 16);  // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (int16_t s : samples)
        PutU16(out, static_cast<uint16_t>(s));
    return WriteFileBytes(path, out);
}
