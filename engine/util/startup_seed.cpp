// Start-up seeds from the clock and the system's entropy.
#include "engine/util/startup_seed.h"

#include <chrono>
#include <ctime>
#include <random>

uint32_t StartupSeed() {
    uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    // The fine clock alone still tells two calls apart where no entropy
    // source can be opened.
    seed ^= static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count() * 2654435761u);
    try {
        std::random_device entropy;
        seed ^= entropy();
    } catch (const std::exception&) {
    }
    return seed;
}

void SeedAtStartup(GameRandom& program, GameRandom& world) {
    program.Seed(StartupSeed());
    world.Seed(StartupSeed());
}
