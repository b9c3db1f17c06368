// WorldFrameHooks: the frame's world steps, each calling the shared engine
// step on the program's world, for a program's hooks to derive from and
// override only where its world differs. `Base` is the program's seam
// interface (FrameHooks or one derived from it).
#pragma once

#include "data/config_data.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/camera.h"
#include "engine/world/effects.h"
#include "engine/world/grenades.h"
#include "engine/world/human_update.h"
#include "engine/world/humans.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"

template <class Base>
struct WorldFrameHooks : Base {
    // The world may still be unbuilt when this runs (a member of the derived
    // program): only its place is kept.
    WorldFrameHooks(World& frameWorld, ShellState& frameShell, const ConfigData& frameConfig)
        : world_(frameWorld), shell_(frameShell), config_(frameConfig) {}

    void UpdateEffects() override { ::UpdateEffects(world_); }
    void UpdateWallMarks() override { ::UpdateWallMarks(world_); }
    void UpdateHumans() override { ::UpdateHumans(world_, shell_); }
    void UpdateGrenades() override { ::UpdateGrenades(world_, shell_); }
    void UpdateBullets() override { ::UpdateBullets(world_, shell_); }
    void UpdateWorldWeapons() override { ::UpdateWorldWeapons(world_, shell_); }
    void UpdateArticles() override { ::UpdateArticles(world_); }
    void UpdateFreeCamera() override { ::UpdateFreeCamera(world_, shell_, config_); }
    void UpdatePlayerCamera() override { ::UpdatePlayerCamera(world_, shell_); }
    bool HumanFreeOrDead(int slot) override { return ::HumanFreeOrDead(world_, slot); }
    bool ViewedHumanCanZoom() override { return ::ViewedHumanCanZoom(world_, shell_); }

  private:
    World& world_;
    ShellState& shell_;
    const ConfigData& config_;
};
