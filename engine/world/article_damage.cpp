// Article damage and the deciding peer.
#include "engine/world/article_damage.h"

#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world_hooks.h"

namespace {

constexpr int8_t DebrisHitPoints = -25;
// The blast factor per unit of distance inside the 7.5 radius.
constexpr float BlastArticleFactor = 13.333333f;

}  // namespace

bool DamageArticle(World& world, const ShellState& shell, int article, int loss) {
    if (!DecidesAsServer(world, shell)) return false;
    if (article < 0 || article >= world.profile.articleCount) return false;
    Article& a = world.articles[article];
    if (a.hp <= 0) return false;
    a.hp = static_cast<int8_t>(a.hp - loss);
    if (a.hp >= 1) return false;
    world.hooks->BroadcastArticleDestroyed(article);
    a.hp = DebrisHitPoints;
    return true;
}

int ExplosionArticleLoss(double distance) {
    return static_cast<int>((7.5 - distance) * static_cast<double>(BlastArticleFactor));
}
