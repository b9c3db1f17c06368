// A deterministic truncation-and-mutation run over a parser: every prefix of
// a valid input, then a bounded number of seeded variants with a few bytes
// replaced. Each input lies in storage of exactly its size, so the address
// sanitizer catches any read past its end; the parser's own expectations are
// checked by the caller's function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The bytes of a file (empty when it cannot be read, which a test then fails
// on through its valid input being refused).
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// How many seeded variants a run makes (a bound, so the run stays quick under
// the sanitizers), and how many bytes each one changes at most.
constexpr int MutationCount = 2000;
constexpr int MutatedBytesAtMost = 4;

// Calls `parse(bytes, size)` for every prefix of `valid` (the empty one
// included, with a null pointer), then for `mutations` copies of `valid` with
// 1 to MutatedBytesAtMost bytes replaced, from `seed`. Returns the number of
// inputs `parse` accepted (it returns true for an accepted input).
template <class Parse>
int ForEveryPrefixAndMutation(const std::vector<uint8_t>& valid, uint32_t seed, Parse parse,
                              int mutations = MutationCount) {
    int accepted = 0;
    std::vector<uint8_t> input;
    for (size_t n = 0; n <= valid.size(); ++n) {
        input.assign(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
        input.shrink_to_fit();
        accepted += parse(input.empty() ? nullptr : input.data(), input.size()) ? 1 : 0;
    }
    if (valid.empty()) return accepted;
    std::mt19937 rng(seed);
    for (int m = 0; m < mutations; ++m) {
        input = valid;
        const int changes = 1 + static_cast<int>(rng() % MutatedBytesAtMost);
        for (int c = 0; c < changes; ++c) {
            const size_t at = rng() % input.size();
            // Bytes that bend counts and lengths most often, and any byte.
            static constexpr uint8_t Edges[] = {0x00, 0xFF, 0x7F, 0x80, 0x01};
            input[at] = rng() % 2 ? Edges[rng() % sizeof Edges] : static_cast<uint8_t>(rng());
        }
        accepted += parse(input.data(), input.size()) ? 1 : 0;
    }
    return accepted;
}
