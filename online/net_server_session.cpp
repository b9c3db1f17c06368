// The server's side of the network game: per connection slot the join
// handshake, the handling and relay of its player's messages, moderation with
// the kick score, pings, and the closing of slots that are to go.
//
// The server trusts a client only for what concerns that client: a message
// that names a human (shots, throws, weapon changes) must name the sender's
// own human, and a human state is relayed with the sender's slot in it.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/util/version_text.h"
#include "engine/world/bullets.h"
#include "engine/world/fire_effects.h"
#include "engine/world/grenades.h"
#include "engine/world/humans.h"
#include "engine/world/shotgun_pellets.h"
#include "engine/world/world_items.h"
#include "online/net_game.h"

namespace {

// Serves the connection slots once per call of ProcessServerMessages: a connected slot has its
// queue drained through the message handlers and is then moderated and pinged, while a closing one
// is announced and released. The handlers work on the shared NetGame, changing the world, the
// player records and the per-slot ClientSlot. A kick goes in stages: kickFlag is set, the outgoing
// queue drains so that the last text gets out, the close is requested, and CloseSlot runs once the
// slot is seen as closing. Handlers and Moderate both raise the kick score, but only Moderate acts
// on it.
constexpr int PingInterval = 150;
constexpr int QueueFillLimit = 30;

// One received message. The payload points into the receive buffer of ProcessServerMessages, which
// the next message overwrites, so it must not be kept after handling.
struct Sender {
    int slot;
    const uint8_t* payload;
    uint16_t length;
    uint8_t type;
};

// Passes on the received bytes as they are, so quantised fields are not encoded a second time. An
// `except` of -1 leaves nobody out.
void Relay(NetGame& g, const Sender& m, int except) {
    NetBroadcast(g.transport, m.payload, m.length, m.type, except);
}

uint32_t PeerIp(const NetGame& g, int slot) {
    return g.transport.slots[slot].peerAddress.ip;
}

// Only marks the slot. ProcessServerMessages requests the close once the outgoing queue has
// drained; closing here could lose the text that gives the reason.
void Refuse(NetGame& g, int slot, const char* text) {
    SendText(g, slot, text, NetWhite, false);
    g.kickFlag[slot] = 1;
}

void OnJoinRequest(NetGame& g, int s, const JoinRequestMessage& m) {
    char text[128];
    EnvId id;
    std::memcpy(id.bytes, m.envId, sizeof id.bytes);
    // A bannedIp of 0 means that no address is banned. The refusals come before any change to the
    // slot's client state or player record.
    if (g.bannedIp != 0 && PeerIp(g, s) == g.bannedIp) return Refuse(g, s, "you are not welcome");
    if (IsEnvIdBanned(g.banList, id)) {
        std::snprintf(text, sizeof text, "you are not welcome %02X-%02X-%02X", id.bytes[0],
                      id.bytes[1], id.bytes[2]);
        return Refuse(g, s, text);
    }
    // Compares only as many characters as VersionText has, so a client version that continues
    // after that text also matches.
    if (std::strncmp(m.version, VersionText, std::strlen(VersionText)) != 0) {
        std::snprintf(text, sizeof text, "wrong version (server:%s)", VersionText);
        return Refuse(g, s, text);
    }
    ClientSlot& c = g.clients[s];
    // Clears what the slot's previous player left behind, such as unanswered pings, team wish and
    // kick reason. It must come before the assignments below.
    c = ClientSlot{};
    // A new player does not start at zero: two chat floods of 0.5 bring 0.9 to 1.9, already above
    // the 1.7 that CloseSlot tests.
    c.kickScore = 0.9f;
    c.envId = id;
    PlayerRecord& r = g.players.records[s];
    std::memcpy(r.name, m.name, sizeof r.name);
    r.name[sizeof r.name - 1] = '\0';
    // From here on HandleServerMessage accepts the slot's other messages and ignores a repeated
    // join request. It is set before the player table is encoded below.
    r.joined = 1;
    r.score = r.kills = r.deaths = 0;
    r.colour = NetWhite;
    r.human = PlayerNoHuman;

    MsgFrame f;
    JoinAcceptMessage accept;
    accept.slot = s;
    accept.maxPlayers = PlayerLimit(g);
    EncodeJoinAccept(accept, f);
    SendFrame(g, f, s);
    EncodePlayers(g, MsgPlayerTable, PlayerRecordCount, f);
    SendFrame(g, f, s);
    std::snprintf(text, sizeof text, "%s join", r.name);
    LogAndBroadcast(g, text, NetGreen);
    // A frame counts as 0.03 seconds and the cast drops the fraction: 1050 frames are 31.5
    // seconds, shown as 31.
    std::snprintf(text, sizeof text, "max players:%d / time limit:%dsec", PlayerLimit(g),
                  static_cast<int>(g.timeLimitFrames * 0.03));
    SendText(g, s, text, NetWhite, true);
    if (g.shell.screenState == ScreenStatePlaying)
        SendText(g, s, "please wait for next game", NetWhite, false);
}

// Penalises a player who writes twice within `window` with nobody else chatting in between. With a
// window of 3500, messages at 1000 and 4000 are 3000 apart and cost `amount`; at 4000 and 8000
// they do not. Both chat kinds share lastChatter and lastChatTime.
void ChatFloodCheck(NetGame& g, int s, uint32_t window, float amount) {
    const uint32_t now = NetNow(g);
    // The unsigned subtraction still gives the right distance when the clock wraps past zero.
    if (g.lastChatter == s && now - g.lastChatTime < window) {
        g.clients[s].kickScore += amount;
        g.clients[s].kickReason = KickReasonChatFlood;
    }
    // Updated whether or not a penalty was given, so the window runs from the latest message.
    g.lastChatter = s;
    g.lastChatTime = now;
}

// A receiver who is out of the round gets the text from any sender. A living receiver gets it only
// from a living sender of the same team, so the dead cannot pass information to the living.
void TeamChat(NetGame& g, const Sender& m) {
    const int s = m.slot;
    const bool senderAlive = g.clients[s].aliveInRound != 0;
    const int32_t own = HumanOfPlayer(g, s);
    for (int j = 0; j < PlayerLimit(g); ++j) {
        if (j == s || !g.players.records[j].joined) continue;
        const bool receiverAlive = g.clients[j].aliveInRound != 0;
        bool send = !receiverAlive;
        if (senderAlive && receiverAlive) {
            const int32_t theirs = HumanOfPlayer(g, j);
            // Both human indexes are tested before they are used on the humans array; if either
            // player has no human, the text is not sent.
            send =
                own >= 0 && theirs >= 0 && g.world.humans[theirs].team == g.world.humans[own].team;
        }
        if (send) NetSend(g.transport, m.payload, m.length, m.type, j);
    }
}

// The sender's human when it may act (fire, throw); -1 otherwise.
int32_t ActingHuman(const NetGame& g, int s) {
    const int32_t h = HumanOfPlayer(g, s);
    if (h < 0) return -1;
    const uint8_t state = g.world.humans[h].state;
    return state == HumanDead || state == HumanFree ? -1 : h;
}

// A shot or throw is the sender's own only when it names the sender's acting
// human: then it goes on to everybody and that human is returned. Otherwise
// -1; naming someone else's human counts as refused, a dead sender's late
// shot does not.
int32_t RelayOwnAction(NetGame& g, const Sender& m, int32_t named) {
    const int32_t h = ActingHuman(g, m.slot);
    if (h < 0 || named != h) {
        // Adds 1 when the sender has an acting human but named another, and 0 when it has none.
        g.refused += h >= 0;
        return -1;
    }
    Relay(g, m, -1);
    return h;
}

void HandleServerMessage(NetGame& g, const Sender& m) {
    const int s = m.slot;
    const uint8_t* p = m.payload;
    const uint16_t n = m.length;
    ClientSlot& c = g.clients[s];
    // Until the join is accepted, only a join request is handled.
    if (m.type != MsgJoinRequest && !g.players.records[s].joined) return;
    switch (m.type) {
        case MsgJoinRequest: {
            JoinRequestMessage j;
            // A second request from a joined player is ignored, so it cannot reset the kick score
            // or the statistics.
            if (!g.players.records[s].joined && DecodeJoinRequest(p, n, j)) OnJoinRequest(g, s, j);
        } break;
        case MsgChat: {
            ChatMessage chat;
            if (!DecodeChat(MsgChat, p, n, chat)) break;
            Relay(g, m, s);
            AddLogLineColored(g.log, chat.text, NetWhite);
            ChatFloodCheck(g, s, 3500, 0.5f);
        } break;
        case MsgTeamChat: {
            ChatMessage chat;
            if (!DecodeChat(MsgTeamChat, p, n, chat)) break;
            TeamChat(g, m);
            AddLogLineColored(g.log, chat.text, NetWhite);
            ChatFloodCheck(g, s, 4000, 0.6f);
        } break;
        case MsgPong:
            // The time since the latest ping sent, stored by Ping. Any pong clears the count that
            // leads to a timeout.
            g.players.records[s].ping = static_cast<int32_t>(NetNow(g) - c.pingSentTime);
            c.unansweredPings = 0;
            break;
        case MsgHumanState: {
            HumanStateMessage state;
            if (!DecodeHumanState(p, n, state)) break;
            // Moderate takes 1 off every sixth frame during play, so at a speed ratio of 1 one
            // state per six frames keeps the rate level and anything faster makes it climb.
            c.stateRate += g.shell.speedRatio;
            // Relayed with the sender's own slot, whatever the client wrote.
            uint8_t copy[16];
            // A successful decode guarantees the 16 bytes copied here; byte 15 is the player
            // field.
            std::memcpy(copy, p, sizeof copy);
            copy[15] = static_cast<uint8_t>(s);
            NetBroadcast(g.transport, copy, sizeof copy, MsgHumanState, s);
            StoreHumanState(g, s, state);
        } break;
        case MsgFallDamage: {
            FallDamageMessage fall;
            const int32_t h = HumanOfPlayer(g, s);
            if (!DecodeFallDamage(p, n, fall) || h < 0) break;
            Human& human = g.world.humans[h];
            // The catalogue limits the low 16 bits to 0 to 32767, so the amount subtracted is
            // never negative. The mask drops the upper half: 70000 would count as 4464.
            human.hp = static_cast<int16_t>(human.hp - static_cast<int16_t>(fall.damage & 0xFFFF));
            // The human is recorded as its own attacker, so a fall is not credited to an earlier
            // opponent.
            human.lastAttacker = h;
        } break;
        case MsgWeaponChange: {
            WeaponChangeMessage change;
            if (!DecodeWeaponChange(p, n, change)) break;
            // HumanOfPlayer gives a negative value for a player without a human, which an unsigned
            // byte cannot equal, so that case is refused too. Past this test the index is the
            // sender's own human.
            if (change.human != HumanOfPlayer(g, s)) {
                ++g.refused;
                break;
            }
            Relay(g, m, s);
            Human& h = g.world.humans[change.human];
            // The mask keeps the index at 0 or 1, whatever the slot holds.
            h.weapon[h.slot & 1] = static_cast<int8_t>(change.weapon);
            h.armPose = ArmPoseWeaponUp;
        } break;
        case MsgWeaponDrop: {
            WeaponDropMessage drop;
            if (!DecodeWeaponDrop(p, n, drop)) break;
            Relay(g, m, -1);
            AddDroppedWeapon(g.world, ToRecord(drop));
        } break;
        case MsgBulletShot: {
            BulletShotMessage shot;
            if (!DecodeBulletShot(p, n, shot)) break;
            // Relaying and the ownership test happen together, so a refused shot is neither passed
            // on nor given effects or a bullet here.
            const int32_t h = RelayOwnAction(g, m, shot.shooter);
            if (h < 0) break;
            SpawnFireEffects(g.world, g.shell, h);
            BulletShot bullet = ToRecord(shot);
            bullet.shooter = h;
            AddShotBullet(g.world, bullet);
        } break;
        case MsgShotgunShot: {
            ShotgunShotMessage shot;
            if (!DecodeShotgunShot(p, n, shot)) break;
            const int32_t h = RelayOwnAction(g, m, shot.shooter);
            if (h < 0) break;
            SpawnFireEffects(g.world, g.shell, h);
            ShotgunShot pellets = ToRecord(shot);
            pellets.shooter = h;
            // The message carries one seed and not the single pellets, so the spread has to be
            // worked out from the record on this side.
            FireShotgunPellets(g.world, g.spread, pellets);
        } break;
        case MsgGrenadeThrow: {
            GrenadeThrowMessage t;
            if (!DecodeGrenadeThrow(p, n, t)) break;
            const int32_t h = RelayOwnAction(g, m, t.thrower);
            if (h < 0) break;
            GrenadeThrow grenade = ToRecord(t);
            grenade.thrower = h;
            AddThrownGrenade(g.world, grenade);
        } break;
        case MsgMapToken: {
            MapTokenMessage token;
            // A mismatch does not close the slot here; the score is weighed by Moderate after the
            // slot's queue has been drained.
            if (DecodeMapToken(p, n, token) && token.token != g.serverMapToken) {
                c.kickScore += 10.0f;
                c.kickReason = KickReasonDataFile;
            }
        } break;
        case MsgTeamWish: {
            ValueMessage wish;
            // The catalogue sets no range for this value, so it is filtered here: 1 and 2 are
            // kept, and anything else, such as 3, becomes 0 for no wish.
            if (DecodeValue(MsgTeamWish, p, n, wish))
                c.teamWish = wish.value == 1 || wish.value == 2 ? wish.value : 0;
        } break;
        case MsgEnvIdQuery: {
            ValueMessage q;
            if (!DecodeValue(MsgEnvIdQuery, p, n, q)) break;
            const int32_t who = q.value;
            // The number comes unchecked from the client, so both bounds are tested before it
            // indexes the records.
            if (who >= 0 && who < PlayerRecordCount && g.players.records[who].joined) {
                const EnvId& id = g.clients[who].envId;
                char text[128];
                std::snprintf(text, sizeof text, "%s %02X-%02X-%02X", g.players.records[who].name,
                              id.bytes[0], id.bytes[1], id.bytes[2]);
                SendText(g, s, text, NetLightRed, true);
            } else {
                SendText(g, s, "no such player", NetMagenta, true);
            }
        } break;
        case MsgModelExtents: {
            ModelExtentsMessage extents;
            // The comparison runs only after a successful decode, which has also ensured that the
            // extents are finite.
            if (DecodeModelExtents(p, n, extents) &&
                CompareMeshExtents(g, extents) > MeshExtentsRatioLimit) {
                c.kickScore += 10.0f;
                c.kickReason = KickReasonModel;
            }
        } break;
        case MsgDebugQuery: {
            char text[128];
            std::snprintf(text, sizeof text, "psr:%.2f fs:%d t:%d sq:%d ik:%.1f hstb:%.1f ib:%d",
                          static_cast<double>(g.shell.speedRatio), g.config.frameSkip,
                          g.roundFramesLeft, NetOutgoingCount(g.transport, s),
                          static_cast<double>(c.kickScore), static_cast<double>(c.stateRate),
                          g.banList.count);
            SendText(g, s, text, NetPaleGreen, true);
        } break;
        default:
            break;
    }
}

void Moderate(NetGame& g, int s) {
    ClientSlot& c = g.clients[s];
    // A client that does not take its messages fast enough lets this queue grow. The return skips
    // the kick checks, as the slot is already on its way out.
    if (NetOutgoingCount(g.transport, s) >= QueueFillLimit) {
        std::snprintf(c.quitText, sizeof c.quitText, "(fill)");
        NetRequestClose(g.transport, s);
        return;
    }
    if (g.shell.screenState == ScreenStatePlaying && c.aliveInRound) {
        if (g.shell.frameCounter % 6 == 0) c.stateRate -= 1.0f;
        // From zero, at a speed ratio of 1, two states per six frames gain 1 net, so the limit is
        // passed after about 90 frames. The penalty is then added on each call for as long as the
        // rate stays above it.
        if (c.stateRate > 14.0f) {
            c.kickScore += 1.5f;
            c.kickReason = KickReasonSpeed;
        }
        const int32_t h = HumanOfPlayer(g, s);
        // The idle check starts 1000 frames into the round, about 30 seconds, and then runs every
        // 17th frame. Twenty hits add 1.0 to the score, which takes about 340 frames.
        if (h >= 0 && g.timeLimitFrames - g.roundFramesLeft >= 1000 &&
            g.shell.frameCounter % 17 == 0) {
            const Human& human = g.world.humans[h];
            // Measures the distance from the start position, not recent movement, and leaves
            // height out.
            if (std::fabs(human.x - c.startX) < 0.042f && std::fabs(human.z - c.startZ) < 0.042f) {
                c.kickScore += 0.05f;
                c.kickReason = KickReasonAfk;
            }
        }
    }
    const PlayerRecord& r = g.players.records[s];
    if (r.joined && c.kickScore >= KickScoreLimit) {
        const uint32_t ip = PeerIp(g, s);
        // A kick of the same address as the last one kicked becomes a ban. Only one address is
        // held for each purpose, so a kick of somebody else in between starts the sequence again.
        const bool ban = ip == g.lastKickedIp;
        if (ban)
            g.bannedIp = ip;
        else
            g.lastKickedIp = ip;
        char text[128];
        std::snprintf(text, sizeof text, "%s auto %s (%s) %02X-%02X-%02X", r.name,
                      ban ? "banned" : "kicked", KickReasonWord(c.kickReason), c.envId.bytes[0],
                      c.envId.bytes[1], c.envId.bytes[2]);
        LogAndBroadcast(g, text, NetYellow);
        // Set after the text is queued, so the kicked player can still receive it. While the flag
        // is set, Moderate is not called for the slot, and the kick is not repeated.
        g.kickFlag[s] = 1;
    }
}

void Ping(NetGame& g, int s) {
    // The 15 * s shift spreads the pings over the interval: slot 0 is due at frame 150, slot 1 at
    // 135, slot 2 at 120. Slot 10 falls together with slot 0 again.
    if ((g.shell.frameCounter + 15 * s) % PingInterval != 0) return;
    ClientSlot& c = g.clients[s];
    // With two pings unanswered the third due time ends the connection, 300 frames after the first
    // of them.
    if (g.transport.slots[s].state.load() == SlotConnected && c.unansweredPings >= 2) {
        std::snprintf(c.quitText, sizeof c.quitText, "(timeout)");
        NetRequestClose(g.transport, s);
    }
    c.unansweredPings += 1;
    MsgFrame f;
    EncodePlayers(g, MsgPing, PlayerLimit(g), f);
    SendFrame(g, f, s);
    c.pingSentTime = NetNow(g);
}

void CloseSlot(NetGame& g, int s) {
    // Slots whose client never joined, such as those refused, skip the announcement and are only
    // released. The bounds matter because ProcessServerMessages also passes the slot just beyond
    // the player limit.
    if (s < PlayerRecordCount && s < PlayerLimit(g) && g.players.records[s].joined) {
        ClientSlot& c = g.clients[s];
        PlayerRecord& r = g.players.records[s];
        // The transport can close a slot for a full queue by itself, without Moderate having set a
        // quit text.
        if (g.transport.slots[s].closedByFullQueue.load())
            std::snprintf(c.quitText, sizeof c.quitText, "(fill)");
        char text[160];
        // The id is added for a raised score below the kick limit; at the limit, Moderate's own
        // line has already shown it.
        if (c.kickScore >= 1.7f && c.kickScore < KickScoreLimit)
            std::snprintf(text, sizeof text, "%s quit %s %02X-%02X-%02X", r.name, c.quitText,
                          c.envId.bytes[0], c.envId.bytes[1], c.envId.bytes[2]);
        else
            std::snprintf(text, sizeof text, "%s quit %s", r.name, c.quitText);
        LogAndBroadcast(g, text, NetGreen);
        const int32_t h = HumanOfPlayer(g, s);
        // The owner is compared so that a human which no longer belongs to this player is not
        // freed.
        if (h >= 0 && g.world.humans[h].ownerPlayer == s) {
            g.world.humans[h].state = HumanFree;
            HumanRemoveMessage remove;
            remove.human = static_cast<int16_t>(h);
            MsgFrame f;
            EncodeHumanRemove(remove, f);
            BroadcastFrame(g, f, s);
        }
        // The record is cleared last, after its name has been announced and its human looked up.
        ResetPlayerRecord(r);
    }
    NetCloseSlot(g.transport, s);
    // Left set, the flag would close the next connection that takes this slot.
    g.kickFlag[s] = 0;
}

}  // namespace

void ProcessServerMessages(NetGame& g) {
    const int limit = PlayerLimit(g);
    int active = 0;
    // Includes one slot beyond the limit, used only to turn clients away: with a limit of 8, slots
    // 0 to 7 play and slot 8 is told that the server is full.
    for (int s = 0; s <= limit && s < NetSlotCount; ++s) {
        NetSlot& slot = g.transport.slots[s];
        const int32_t state = slot.state.load();
        if (state == SlotConnected) {
            // The flag alone is not enough; the close waits until the queued texts have gone out.
            if (g.kickFlag[s] && NetOutgoingDrained(g.transport, s)) {
                NetRequestClose(g.transport, s);
                continue;
            }
            if (s == limit) {
                // The flag is tested so that the text is sent once, not on each call while the
                // queue drains.
                if (!g.kickFlag[s]) Refuse(g, s, "server is full");
                continue;
            }
            ++active;
            uint8_t buffer[NetMaxPayload];
            uint16_t length = 0;
            uint8_t type = 0;
            // Takes whatever is queued before moderation, so the scores raised by these messages
            // count in the same call.
            while (NetReceiveChecked(g.transport, s, buffer, &length, &type, g.drops[s]))
                HandleServerMessage(g, Sender{s, buffer, length, type});
            // The state is loaded again because it may have changed since the start of this pass.
            // The same test follows Moderate, which may itself have kicked or closed the slot, and
            // then no ping is sent.
            if (!g.kickFlag[s] && slot.state.load() == SlotConnected) {
                Moderate(g, s);
                if (!g.kickFlag[s] && slot.state.load() == SlotConnected) Ping(g, s);
            }
        } else if (state == SlotClosing) {
            CloseSlot(g, s);
        }
    }
    // Counts connected slots below the limit that are not already being closed after a kick,
    // whether or not they have joined.
    g.activeConnections = active;
    g.players.activeConnections = active;
    // Copies the moderation values next to the player records after the slots have been handled,
    // so they reflect this call's messages.
    for (int s = 0; s < PlayerRecordCount; ++s) {
        g.players.kickScore[s] = g.clients[s].kickScore;
        g.players.stateRate[s] = g.clients[s].stateRate;
    }
    UpdateRoundTimer(g);
    // The periodic table only while a round is played.
    if (g.shell.replayState == ReplayRecording && g.shell.screenState == ScreenStatePlaying &&
        g.shell.frameCounter % ReplayTableInterval == 0)
        RecordPlayerTable(g);
}
