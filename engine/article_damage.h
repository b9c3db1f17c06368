// What bullets and blasts do to articles: the hit radius and sound of an
// article's kind, and the loss of hit points that only the deciding peer
// applies, with the destruction it may bring.
#pragma once

#include <cstdint>

struct World;
struct ShellState;

// The peer that decides hits, deaths, article hit points and grenade fuses:
// the server, or a world whose hooks stand for a server in the same process.
bool DecidesAsServer(const World& world, const ShellState& shell);

// The columns of an article kind that bullets and blasts read.
struct ArticleHitColumns {
    int8_t sizeCm;  // hit radius in hundredths of a world unit, x 1.3 for bullets
    int8_t sound;   // SoundId played when hit
};
ArticleHitColumns ArticleHit(int kind);

// The article loses `loss` hit points (8-bit arithmetic) on the deciding peer
// only; at 0 or below it is destroyed: every client is told and it turns to
// debris (hit points -25). Elsewhere nothing changes. A slot outside the
// table or an article that is not standing is left alone.
void DamageArticle(World& world, const ShellState& shell, int article, int loss);

// The hit points an explosion at distance `distance` takes from an article
// (`distance` below 7.5).
int ExplosionArticleLoss(double distance);
