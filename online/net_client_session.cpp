// The client's side of the network game: what it does with each message of
// its server. The client decides no death, hit, pick-up or round; it applies
// what the server announces.
#include <algorithm>
#include <cstdio>

#include "data/sound_table.h"
#include "engine/util/degrees.h"
#include "engine/world/bullets.h"
#include "engine/world/effects.h"
#include "engine/world/fire_effects.h"
#include "engine/world/grenades.h"
#include "engine/world/humans.h"
#include "engine/world/shotgun_pellets.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"
#include "engine/world/world_sound.h"
#include "online/net_game.h"

namespace {

// Applies the server's messages to the client's world and answers those that need it.
// ProcessClientMessages drains connection 0, the server, and hands each message to
// HandleClientMessage, which decodes it into its own struct and either changes the world directly
// or calls one of the On functions. A message that does not decode changes nothing. The own human
// is often treated apart from the others, as its effects, ammunition and dropped weapons are this
// client's business. After the drain a keep-alive goes out every KeepAliveInterval frames.
constexpr int KeepAliveInterval = 167;

// Indices come from messages, so one that is no human slot gives null, and callers test for it
// before they touch the human.
Human* HumanAt(NetGame& g, int32_t index) {
    return IsHumanSlot(g.world, index) ? &g.world.humans[index] : nullptr;
}

void TakeUpWeapon(Human& h, int8_t weapon) {
    // The mask keeps the index at 0 or 1, the two weapons a human carries. The ammunition of that
    // slot is left as it was.
    h.weapon[h.slot & 1] = weapon;
    h.armPose = ArmPoseWeaponUp;
}

void OnJoinAccept(NetGame& g, const JoinAcceptMessage& m) {
    // Clamped because the slot later serves as an index into the player records: -1 becomes 0, and
    // a slot past the end becomes the last record.
    g.players.ownPlayerSlot = std::clamp(m.slot, 0, PlayerRecordCount - 1);
    g.players.maxPlayers = std::clamp(m.maxPlayers, 1, PlayerRecordCount);
    ModelExtentsMessage extents;
    FillMeshExtents(g, extents);
    MsgFrame f;
    EncodeModelExtents(extents, f);
    SendFrame(g, f, 0);
}

// The order matters: mapIndex is stored before LoadRoundMap, which is given no index of its own,
// and OwnHuman is asked only after the players are linked to the new round's humans.
void OnRoundStart(NetGame& g, const RoundStartMessage& m) {
    g.shell.mapIndex = m.mapIndex;
    LoadRoundMap(g);
    LinkPlayersToHumans(g);
    RemoveUnownedHumans(g);
    InitRemoteHumanStates(g);
    const int32_t own = OwnHuman(g);
    // Without an own slot (a replay) the view stays where it was.
    if (own >= 0) g.shell.view.viewHuman = own;

    char line[MessageLogLineChars + 1];
    // A long map title is cut to what one log line holds.
    std::snprintf(line, sizeof line, "START - %s", MapTitle(g, m.mapIndex));
    AddLogLineColored(g.log, line, NetMagenta);
    // `own` must be tested before it indexes the humans. A team other than 0 or 1 gets no line.
    if (g.shell.replayState != ReplayPlaying && own >= 0) {
        const int team = g.world.humans[own].team;
        if (team == 0) AddLogLineColored(g.log, "you are RED team", TeamColors[0]);
        if (team == 1) AddLogLineColored(g.log, "you are BLUE team", TeamColors[1]);
    }
    MapTokenMessage token;
    // Computed after LoadRoundMap, so that the token belongs to the map of this round.
    token.token = ComputeMapToken(g);
    MsgFrame f;
    EncodeMapToken(token, f);
    SendFrame(g, f, 0);
}

// The weapon is found by its item id, not by its place in the array. An id that is not lying in
// the world, such as one already picked up, changes nothing.
void OnWeaponPickup(NetGame& g, const WeaponPickupMessage& m) {
    Human* h = HumanAt(g, m.human);
    if (!h) return;
    for (WorldWeapon& w : g.world.worldWeapons) {
        // A weapon of 0 marks a free entry; its old itemId stays behind and must not match.
        if (w.weapon == 0 || static_cast<uint32_t>(w.itemId) != m.itemId) continue;
        // Only the own human receives the ammunition counts and goes into the switching state;
        // another human just shows the weapon. In both cases the entry is freed after its weapon
        // has been read.
        if (m.human == OwnHuman(g)) {
            const int s = h->slot & 1;
            h->weapon[s] = w.weapon;
            h->loaded[s] = w.loaded;
            h->reserve[s] = w.reserve;
            h->state = HumanSwitching;
            h->stateFrames = 0;
            w.weapon = 0;
        } else {
            const int8_t weapon = w.weapon;
            w.weapon = 0;
            TakeUpWeapon(*h, weapon);
        }
        return;
    }
}

// Shows the hit and takes off the damage. The hp may fall to 0 or below here without a death; that
// waits for OnHumanDeath.
void OnHumanHit(NetGame& g, const HumanHitMessage& m) {
    Human* victim = HumanAt(g, m.victim);
    if (!victim) return;
    GameRandom& r = g.world.random;
    EffectSpec s{};
    s.x = m.x, s.y = m.y, s.z = m.z;
    s.roll = Degrees(r.Next() % 360);
    if (!g.world.blood) {
        // The alpha runs out together with the life: 24 steps of -5 use up 120. The blood below
        // does the same with 20 steps of -12 from 240.
        s.halfSize = 0.3f, s.darkness = 20, s.alpha = 120, s.growth = 0.03f;
        s.alphaDelta = -5, s.life = 24, s.texture = TexSmoke;
        AddEffect(g.world, s);
    } else {
        s.halfSize = 0.15f, s.alpha = 240, s.growth = 0.03f;
        s.alphaDelta = -12, s.life = 20, s.texture = TexBlood;
        AddEffect(g.world, s);
        // A robot gets the one puff of blood above but no drops.
        if (SpecOf(g.world, *victim).kind != HumanKindRobot) {
            for (int k = 0; k < 3; ++k) {
                EffectSpec d{};
                d.x = m.x, d.y = m.y, d.z = m.z;
                d.roll = Degrees(r.Next() % 360);
                // The remainder less 2 runs from -2 to 2, so the half size lies between 0.08 and
                // 0.24. In the same way vy runs from -0.03 to 0.09 and the life from 17 to 27.
                d.halfSize = static_cast<float>(0.16f + 0.04f * (r.Next() % 5 - 2));
                d.alpha = 255;
                d.vx = static_cast<float>(0.01f * (r.Next() % 13 - 6));
                d.vy = static_cast<float>(0.03f + 0.01f * (r.Next() % 13 - 6));
                d.vz = static_cast<float>(0.01f * (r.Next() % 13 - 6));
                d.gravity = -0.01f, d.growth = 0.01f, d.alphaDelta = -5;
                d.life = static_cast<uint8_t>(17 + r.Next() % 11);
                d.texture = TexBlood;
                AddEffect(g.world, d);
            }
        }
    }
    victim->hp = static_cast<int16_t>(victim->hp - m.damage);
    victim->aimError = 10;
    PlayWorldSound(g.world, g.shell, m.x, m.y, m.z, SoundHit2, 75);
    // This random direction stands until a death message brings its own.
    victim->hitDirection = static_cast<int16_t>(Rand(g, 359) - 179);
    for (Bullet& b : g.world.bullets) {
        // The search ends at the first bullet with this id even when it is not to be removed; such
        // a bullet flies on.
        if (b.shotId != m.shotId) continue;
        if (m.remove) b.life = 0;
        break;
    }
}

// Needs a valid human index. Each weapon is cleared once its drop is sent, so a second death
// message finds nothing more to drop and sends only the weapon change.
void DropOwnWeapons(NetGame& g, int32_t own) {
    Human& h = g.world.humans[own];
    for (int s = 0; s < 2; ++s) {
        if (h.weapon[s] == 0) continue;
        const float yaw = Degrees(Rand(g, 360));
        const float direction = Degrees(Rand(g, 360));
        const float horizontal = static_cast<float>(Rand(g, 10) * 0.01 + 0.03);
        const float vertical = static_cast<float>(Rand(g, 20) * 0.01);
        // Two draws form the id by which OnWeaponPickup later finds the weapon: 3 and 5 give
        // 0x00030005. Separate statements fix the order of the draws, which C++ leaves open within
        // one expression.
        const uint32_t high = static_cast<uint32_t>(g.random.Next()) << 16;
        const uint32_t itemId = high | static_cast<uint32_t>(g.random.Next());
        g.world.hooks->SendWeaponDrop(WeaponDrop{h.x, h.y + 1.6f, h.z, yaw, h.weapon[s],
                                                 h.loaded[s], h.reserve[s], direction, horizontal,
                                                 vertical, itemId});
        h.weapon[s] = 0;
    }
    // Sent once after both slots, even if they were empty, to announce that the human now holds
    // nothing.
    WeaponChangeMessage change;
    change.weapon = 0;
    change.human = static_cast<uint8_t>(own);
    MsgFrame f;
    EncodeWeaponChange(change, f);
    SendFrame(g, f, 0);
}

void OnHumanDeath(NetGame& g, const HumanDeathMessage& m) {
    Human* h = HumanAt(g, m.human);
    if (!h) return;
    h->state = HumanDying;
    h->stateFrames = 0;
    h->hp = 0;
    h->hitDirection = m.direction;
    // Each client drops only its own human's weapons; otherwise every client would send the same
    // drop again.
    if (m.human == OwnHuman(g)) DropOwnWeapons(g, m.human);
}

void OnGrenadeThrow(NetGame& g, const GrenadeThrowMessage& m) {
    Human* thrower = HumanAt(g, m.thrower);
    // The own human's pose is left alone, and the grenade is added even when the thrower is no
    // valid slot.
    if (thrower && m.thrower != OwnHuman(g)) thrower->armPose = ArmPoseThrow;
    AddThrownGrenade(g.world, ToRecord(m));
}

void HandleClientMessage(NetGame& g, uint8_t type, const uint8_t* p, uint16_t n) {
    // Taken before the message is applied; OnRoundStart, which links the players anew, asks for it
    // again.
    const int32_t own = OwnHuman(g);
    switch (type) {
        case MsgJoinAccept: {
            JoinAcceptMessage m;
            if (DecodeJoinAccept(p, n, m)) OnJoinAccept(g, m);
        } break;
        case MsgText: {
            TextMessage m;
            if (DecodeText(p, n, m)) AddLogLineColored(g.log, m.text, m.colour);
        } break;
        case MsgPlayerTable: {
            PlayerTableMessage m;
            if (DecodePlayerTable(MsgPlayerTable, p, n, m)) CopyPlayers(g, m);
        } break;
        case MsgChat:
        case MsgTeamChat: {
            ChatMessage m;
            if (DecodeChat(static_cast<MsgType>(type), p, n, m))
                AddLogLineColored(g.log, m.text, NetWhite);
        } break;
        case MsgPing: {
            MsgFrame pong;
            EncodeEmpty(MsgPong, pong);
            // The pong goes out before the table is decoded, so a ping whose table is refused is
            // still answered.
            SendFrame(g, pong, 0);
            PlayerTableMessage m;
            if (DecodePlayerTable(MsgPing, p, n, m)) {
                // Cuts the count to the player limit before the records are copied.
                m.count = std::min(m.count, PlayerLimit(g));
                CopyPlayers(g, m);
            }
        } break;
        case MsgRoundStart: {
            RoundStartMessage m;
            if (DecodeRoundStart(p, n, m)) OnRoundStart(g, m);
        } break;
        case MsgRoundEnd:
            NetReturnToMenu(g);
            break;
        case MsgHumanState: {
            HumanStateMessage m;
            if (DecodeHumanState(p, n, m)) StoreHumanState(g, m.player, m);
        } break;
        case MsgWeaponChange: {
            WeaponChangeMessage m;
            if (DecodeWeaponChange(p, n, m) && HumanAt(g, m.human))
                TakeUpWeapon(g.world.humans[m.human], static_cast<int8_t>(m.weapon));
        } break;
        case MsgWeaponDrop: {
            WeaponDropMessage m;
            if (!DecodeWeaponDrop(p, n, m)) break;
            AddDroppedWeapon(g.world, ToRecord(m));
        } break;
        case MsgWeaponPickup: {
            WeaponPickupMessage m;
            if (DecodeWeaponPickup(p, n, m)) OnWeaponPickup(g, m);
        } break;
        case MsgBulletShot: {
            BulletShotMessage m;
            if (!DecodeBulletShot(p, n, m)) break;
            // A shot of the own human gets no fire effects here, but its bullet is added like any
            // other, as it is for a shooter that is no valid slot.
            if (m.shooter != own && HumanAt(g, m.shooter))
                SpawnFireEffects(g.world, g.shell, m.shooter);
            AddShotBullet(g.world, ToRecord(m));
        } break;
        case MsgShotgunShot: {
            ShotgunShotMessage m;
            if (!DecodeShotgunShot(p, n, m)) break;
            if (m.shooter != own && HumanAt(g, m.shooter))
                SpawnFireEffects(g.world, g.shell, m.shooter);
            FireShotgunPellets(g.world, g.spread, ToRecord(m));
        } break;
        case MsgHumanHit: {
            HumanHitMessage m;
            if (DecodeHumanHit(p, n, m)) OnHumanHit(g, m);
        } break;
        case MsgGrenadeThrow: {
            GrenadeThrowMessage m;
            if (DecodeGrenadeThrow(p, n, m)) OnGrenadeThrow(g, m);
        } break;
        case MsgGrenadeExplode: {
            GrenadeExplodeMessage m;
            if (!DecodeGrenadeExplode(p, n, m)) break;
            for (int32_t s = 0; s < g.world.profile.grenadeCount; ++s) {
                Grenade& gr = g.world.grenades[s];
                if (gr.grenadeId != m.grenadeId) continue;
                // The grenade is moved to the server's position first, so that it explodes there
                // and not where this client had it.
                gr.x = m.x, gr.y = m.y, gr.z = m.z;
                ExplodeGrenade(g.world, g.shell, s);
            }
        } break;
        case MsgHumanDeath: {
            HumanDeathMessage m;
            if (DecodeHumanDeath(p, n, m)) OnHumanDeath(g, m);
        } break;
        case MsgArticleDestroyed: {
            ArticleDestroyedMessage m;
            if (DecodeArticleDestroyed(p, n, m) && m.article < g.world.profile.articleCount)
                g.world.articles[m.article].hp = -25;
        } break;
        case MsgHumanRemove: {
            HumanRemoveMessage m;
            // Frees the slot at once, without the dying state or any weapon drop.
            if (DecodeHumanRemove(p, n, m) && HumanAt(g, m.human))
                g.world.humans[m.human].state = HumanFree;
        } break;
        case MsgWallMark: {
            WallMarkMessage m;
            if (!DecodeWallMark(p, n, m)) break;
            const float at[3] = {m.x, m.y, m.z};
            const float normal[3] = {m.normalX, m.normalY, m.normalZ};
            // The random value is drawn here and not taken from the message; position and normal
            // are the server's.
            AddWallMark(g.world, g.shell, at, nullptr, normal, static_cast<float>(Rand(g, 360)),
                        0.55f, 0.0f, 165, -1, TexBlood, -1, 160);
        } break;
        default:
            break;
    }
}

}  // namespace

// Messages are handled in the order received until none is left. They share one buffer, so a
// handler must copy what it wants to keep.
void ProcessClientMessages(NetGame& g) {
    uint8_t buffer[NetMaxPayload];
    uint16_t length = 0;
    uint8_t type = 0;
    while (NetReceiveChecked(g.transport, 0, buffer, &length, &type, g.drops[0]))
        HandleClientMessage(g, type, buffer, length);
    // True at frames 0, 167, 334 and so on, whether or not messages arrived.
    if (g.shell.frameCounter % KeepAliveInterval == 0) {
        MsgFrame f;
        EncodeEmpty(MsgKeepAlive, f);
        SendFrameNoWait(g, f, 0);
    }
}
