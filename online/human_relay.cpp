// The relay of the humans' states: a client reports its own human every sixth
// frame, and every peer glides the humans it does not move toward their last
// reported state.
#include "engine/world/humans.h"
#include "online/net_game.h"

namespace {

// Frames between two reports. StateSteps has the same value and travels with each report, so a
// glide advanced once a frame fills the gap until the next report.
constexpr int StateInterval = 6;
constexpr int StateSteps = 6;

// Dividing the remaining distance by the remaining steps gives equal moves that end on the target:
// from 0 to 12 in 3 steps the value goes 4, 8, 12. A step count of 0 would divide by zero, so the
// caller checks stepsLeft first.
void Glide(float& value, float target, int steps) {
    value += (target - value) / static_cast<float>(steps);
}

}  // namespace

// Seeds each target from the human's present state. InterpolateRemoteHumans copies motion and
// legStep even when no steps are left, so an unseeded record would overwrite them before the first
// report.
void InitRemoteHumanStates(NetGame& g) {
    for (int i = 0; i < PlayerRecordCount; ++i) {
        const int32_t h = HumanOfPlayer(g, i);
        if (!g.players.records[i].joined || h < 0) continue;
        const Human& human = g.world.humans[h];
        RemoteHumanState& r = g.remote[i];
        r.x = human.x, r.y = human.y, r.z = human.z;
        r.yaw = human.yaw, r.pitch = human.pitch, r.legYaw = human.legYaw;
        r.motion = human.motion;
        r.legStep = human.legStep;
        r.stepsLeft = 0;
    }
}

void SendOwnHumanState(NetGame& g) {
    if (g.shell.frameCounter % StateInterval != 0) return;
    const int32_t own = g.shell.view.viewHuman;
    if (!IsHumanSlot(g.world, own) || g.players.ownPlayerSlot < 0) return;
    const Human& h = g.world.humans[own];
    // A dead or free human sends nothing, so the other peers keep the last state they were given.
    if (h.state == HumanDead || h.state == HumanFree) return;
    HumanStateMessage m;
    m.x = h.x, m.y = h.y, m.z = h.z;
    m.yaw = h.yaw, m.pitch = h.pitch, m.legYaw = h.legYaw;
    m.reloading = h.state == HumanReloading;
    m.motion = h.motion;
    m.legStep = h.legStep;
    m.steps = StateSteps;
    m.player = static_cast<int8_t>(g.players.ownPlayerSlot);
    MsgFrame f;
    EncodeHumanState(m, f);
    SendFrame(g, f, 0);
}

// Only the target is set here; the human itself moves in InterpolateRemoteHumans, starting from
// wherever an unfinished glide has brought it.
void StoreHumanState(NetGame& g, int32_t player, const HumanStateMessage& m) {
    if (player < 0 || player >= PlayerRecordCount) return;
    RemoteHumanState& r = g.remote[player];
    r.x = m.x, r.y = m.y, r.z = m.z;
    r.yaw = m.yaw, r.pitch = m.pitch, r.legYaw = m.legYaw;
    r.motion = m.motion;
    r.legStep = m.legStep;
    // A negative count from a faulty peer means nothing to do.
    r.stepsLeft = m.steps > 0 ? m.steps : 0;
}

void InterpolateRemoteHumans(NetGame& g) {
    const bool client = !IsServer(g);
    for (int i = 0; i < PlayerRecordCount; ++i) {
        const int32_t h = HumanOfPlayer(g, i);
        if (!g.players.records[i].joined || h < 0) continue;
        if (client && h == g.shell.view.viewHuman) continue;
        Human& human = g.world.humans[h];
        RemoteHumanState& r = g.remote[i];
        if (r.stepsLeft > 0) {
            Glide(human.x, r.x, r.stepsLeft);
            Glide(human.y, r.y, r.stepsLeft);
            Glide(human.z, r.z, r.stepsLeft);
            Glide(human.yaw, r.yaw, r.stepsLeft);
            Glide(human.pitch, r.pitch, r.stepsLeft);
            Glide(human.legYaw, r.legYaw, r.stepsLeft);
            r.stepsLeft -= 1;
        }
        // These two are taken over at once, since a value between two of them is not computed, and
        // in every call, with or without a glide.
        human.motion = r.motion;
        human.legStep = r.legStep;
    }
}
