// Zombie melee: the offline addition to the human movement after the
// crowding step (M5 of engine/world/human_movement.cpp). A zombie with its
// fire control set strikes, in every such frame, every living human of
// another team within reach of the point in front of its head.
#pragma once

struct World;
struct ShellState;

// Human `i` strikes when it is a zombie and ControlFire is set: each struck
// human loses 15 to 19 hit points, bleeds (three puffs with blood on), and
// the strike is heard (sound 5 at volume 65) and noted for the bots (radius
// 4, heard by every team).
void ZombieMelee(World& world, const ShellState& shell, int i);
