// Synthesised shots, hits, an explosion, a fly-by and a few knocks.
#include "tools/sample_data/sounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sample_data/synth.h"
#include "tools/sample_data/wav_writer.h"

namespace {

// Synthesises short mono sounds from seeded noise and sine waves and saves them as WAV files.
// WriteSounds calls a generator for each table entry; the generator fills a buffer of doubles at
// any convenient scale, and ToPcm brings its peak to the wanted level and converts it to 16 bits.
// All buffers are finished before the first file is written. Seeds are fixed, so a run repeats the
// same noise.
constexpr double Pi = 3.14159265358979323846;

struct Shot {
    double seconds;     // length
    double decay;       // envelope time constant, seconds
    double thumpHz;     // low body of the report
    double thumpLevel;  // 0..1
    double brightness;  // 0..1: how much of the raw noise passes the low-pass
    double level;       // peak 0..1
};

std::vector<int16_t> ToPcm(const std::vector<double>& v, double level) {
    // The tiny start value keeps the division below defined for silence.
    double peak = 1e-9;
    for (double s : v)
        peak = std::max(peak, std::fabs(s));
    std::vector<int16_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        out[i] = static_cast<int16_t>(std::lround(v[i] / peak * level * 32000.0));
    }
    return out;
}

std::vector<int16_t> MakeShot(const Shot& s, uint32_t seed) {
    Noise noise(seed);
    const int n = static_cast<int>(s.seconds * SampleRate);
    std::vector<double> v(n);
    double low = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double env = std::exp(-t / s.decay);
        // A ramp of 0.8 ms, about 13 samples, avoids a hard step at the start.
        double attack = std::min(1.0, t / 0.0008);
        // One-pole low-pass: low moves by the fraction brightness towards each new noise value. At
        // 0.12 it follows slowly and sounds muffled, at 0.7 most of the hiss remains.
        low += s.brightness * (noise.Signed() - low);
        // The factor on t makes the pitch glide down: the frequency at time t is thumpHz * (1 - t
        // / seconds), so 160 Hz has dropped to 80 Hz halfway through.
        double thump = std::sin(2 * Pi * s.thumpHz * t * (1.0 - 0.5 * t / s.seconds)) *
                       std::exp(-t / (s.decay * 1.6));
        v[i] = attack * (env * low + s.thumpLevel * thump);
    }
    return ToPcm(v, s.level);
}

std::vector<int16_t> MakeExplosion() {
    Noise noise(77);
    const int n = static_cast<int>(1.2 * SampleRate);
    std::vector<double> v(n);
    double a = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.45);
        a += 0.08 * (noise.Signed() - a);
        // Filtering the filtered noise again leaves a deep rumble, which is much quieter and
        // therefore gets the larger weight in the mix.
        b += 0.02 * (a - b);
        double boom = std::sin(2 * Pi * 45 * t) * std::exp(-t / 0.3);
        v[i] = env * (3.0 * b + 0.6 * a) + 0.8 * boom;
    }
    return ToPcm(v, 0.95);
}

// A whoosh whose pitch falls as the bullet passes.
std::vector<int16_t> MakeFlyBy() {
    Noise noise(5);
    const int n = static_cast<int>(0.35 * SampleRate);
    std::vector<double> v(n);
    double phase = 0, low = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double x = t / 0.35;
        double env = std::sin(Pi * x) * std::sin(Pi * x);
        double hz = 2600 - 1900 * x;
        // The phase is summed step by step because hz changes from 2600 to 700; sin(2 * Pi * hz *
        // t) would bend the pitch wrongly.
        phase += 2 * Pi * hz / SampleRate;
        low += 0.3 * (noise.Signed() - low);
        v[i] = env * (0.5 * std::sin(phase) * (0.6 + 0.4 * low) + 0.5 * low);
    }
    return ToPcm(v, 0.6);
}

// A struck object: a few decaying partials and a click.
std::vector<int16_t> MakeKnock(const std::vector<double>& partialsHz, double decay, double seconds,
                               double clickLevel, double level, uint32_t seed) {
    Noise noise(seed);
    const int n = static_cast<int>(seconds * SampleRate);
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        double s = 0;
        for (size_t k = 0; k < partialsHz.size(); ++k) {
            // Higher partials die sooner: with decay 0.03 the first fades over 0.03 s and the
            // second over 0.02 s.
            s += std::sin(2 * Pi * partialsHz[k] * t) * std::exp(-t / (decay / (1 + 0.5 * k)));
        }
        s += clickLevel * noise.Signed() * std::exp(-t / 0.004);
        v[i] = s;
    }
    return ToPcm(v, level);
}

}  // namespace

bool WriteSounds(const std::string& dir) {
    struct Entry {
        const char* name;
        std::vector<int16_t> pcm;
    };
    const Entry entries[] = {
        {"bang1", MakeShot({0.45, 0.06, 160, 0.5, 0.55, 0.9}, 1)},          // pistol
        {"bang2", MakeShot({0.6, 0.09, 110, 0.6, 0.45, 0.95}, 2)},          // rifle
        {"bang3", MakeShot({0.35, 0.045, 180, 0.4, 0.7, 0.85}, 3)},         // submachine gun
        {"bang4", MakeShot({0.25, 0.03, 220, 0.3, 0.12, 0.45}, 4)},         // suppressed
        {"hit1", MakeKnock({900, 1700}, 0.03, 0.15, 1.0, 0.6, 11)},         // bullet on stone
        {"hit2", MakeKnock({300, 520}, 0.05, 0.2, 0.7, 0.6, 12)},           // bullet on a body
        {"hit3", MakeKnock({1500, 2900, 4100}, 0.04, 0.2, 1.2, 0.55, 13)},  // ricochet
        {"bang", MakeExplosion()},
        {"hyu", MakeFlyBy()},
        {"ka", MakeKnock({2400, 3800}, 0.012, 0.08, 0.8, 0.5, 21)},  // dry click
        {"can", MakeKnock({620, 1380, 2210, 3300}, 0.15, 0.45, 0.6, 0.6, 22)},
        {"cco", MakeKnock({430, 980}, 0.025, 0.12, 0.9, 0.55, 23)},  // grenade bounce
        {"dan", MakeKnock({90, 140}, 0.08, 0.3, 0.5, 0.7, 24)},      // box thump
        {"bang5", MakeShot({0.65, 0.13, 80, 0.8, 0.35, 1.0}, 5)},    // shotgun
    };
    for (const Entry& e : entries) {
        // Stops at the first failure; files written before it stay.
        if (!WriteWav(dir + "/" + e.name + ".wav", e.pcm)) return false;
    }
    return true;
}
