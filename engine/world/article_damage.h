// What bullets and blasts do to articles: the loss of hit points that only
// the deciding peer applies, with the destruction it may bring.
#pragma once

#include <cstdint>

struct World;
struct ShellState;

// The article loses `loss` hit points (8-bit arithmetic) on the deciding peer
// only; at 0 or below it is destroyed: every client is told and it turns to
// debris (hit points -25). Elsewhere nothing changes. A slot outside the
// table or an article that is not standing is left alone. True when this
// loss destroyed it.
bool DamageArticle(World& world, const ShellState& shell, int article, int loss);

// The hit points an explosion at distance `distance` takes from an article
// (`distance` below 7.5).
int ExplosionArticleLoss(double distance);
