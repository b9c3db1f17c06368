// Rounds, teams and deaths: the server starts a round, hands out the map's
// humans and balances the teams, decides deaths and credits kills, and ends
// the round on a wipe-out or when the time is up. Clients rebuild the
// player-to-human links from the table the server sends.
#include <cstdio>
#include <cstring>

#include "engine/world/humans.h"
#include "online/net_game.h"

namespace {

// How often StartRound redraws the humans before it gives up balancing: a
// map with too few humans of one team can never balance the joined players.
constexpr int MaxBalanceAttempts = 1000;

// Dying counts as not living, so a human leaves the team counts as soon as CheckHumanDeaths has
// marked it.
bool IsLiving(const Human& h) {
    return h.state != HumanFree && h.state != HumanDead && h.state != HumanDying;
}

int32_t TeamOf(const NetGame& g, int32_t human) {
    return human >= 0 ? g.world.humans[human].team : -1;
}

void SwapHumans(NetGame& g, int a, int b) {
    const int16_t h = g.players.records[a].human;
    g.players.records[a].human = g.players.records[b].human;
    g.players.records[b].human = h;
}

// Players who wish `team` (1 red, 2 blue) but got a human of the other team
// swap with the first player who does not wish it and holds one of it.
void GrantTeamWishes(NetGame& g, const int (&order)[PlayerRecordCount], int32_t wish) {
    // A swap moves players between humans but leaves the set of held humans alone, so the balance
    // of the teams stays the same. The shuffled `order` keeps low player numbers from being
    // favoured.
    const int32_t team = wish - 1;
    for (int p : order) {
        if (!g.players.records[p].joined || g.clients[p].teamWish != wish) continue;
        if (TeamOf(g, HumanOfPlayer(g, p)) == team) continue;
        for (int q : order) {
            if (!g.players.records[q].joined || g.clients[q].teamWish == wish) continue;
            if (TeamOf(g, HumanOfPlayer(g, q)) != team) continue;
            SwapHumans(g, p, q);
            break;
        }
    }
}

// A joined player whose entry of the spawn order list is empty, or holds
// human 12 (which no player may hold), takes the first entry that belongs to
// no joined player and holds a human a player may take; without one it has
// no human this round. Nothing is drawn, so the draws stay as they were.
void GiveSpareHumans(NetGame& g, const SpawnOrderList& list) {
    // `spare` only moves forward, so no entry is given twice. With players 0 and 3 joined and
    // entry 3 unusable, it passes entry 0 and player 3 gets the human of entry 1, if that one may
    // be taken.
    int spare = 0;
    for (int i = 0; i < PlayerRecordCount; ++i) {
        PlayerRecord& r = g.players.records[i];
        if (!r.joined || r.human != PlayerNoHuman) continue;
        while (spare < SpawnOrderCount &&
               (g.players.records[spare].joined || !IsPlayerHuman(g, list.entry[spare])))
            ++spare;
        if (spare == SpawnOrderCount) return;
        r.human = static_cast<int16_t>(list.entry[spare++]);
    }
}

void CountRoundEnd(NetGame& g) {
    g.roundEndState = RoundEndOver;
    g.roundEndCountdown = RoundEndFrames;
}

// Goes by the human each player holds, so players who died during the round are counted too: +1
// for the winning team, -1 for the other.
void CreditWipeout(NetGame& g, int32_t winner) {
    for (PlayerRecord& r : g.players.records) {
        if (!r.joined || !IsPlayerHuman(g, r.human)) continue;
        const int32_t team = TeamOf(g, r.human);
        if (team == winner) r.score = static_cast<int16_t>(r.score + 1);
        if (team == 1 - winner) r.score = static_cast<int16_t>(r.score - 1);
    }
}

void AnnounceDeath(NetGame& g, int32_t victim) {
    const Human& h = g.world.humans[victim];
    const int32_t owner = h.ownerPlayer;
    // The line takes the colour of the other team: a red victim, team 0, gives TeamColors[1], the
    // blue one.
    const uint32_t colour = TeamColors[1 - (h.team & 1)];
    const char* victimName = g.players.records[owner].name;
    char text[160];
    const int32_t a = h.lastAttacker;
    const int32_t k = IsHumanSlot(g.world, a) ? g.world.humans[a].ownerPlayer : -1;
    if (a == victim || k < 0 || k >= PlayerRecordCount) {
        // A last attacker without a player (or none at all) counts as a
        // death of the victim's own.
        std::snprintf(text, sizeof text, "%s died", victimName);
    } else if (g.world.humans[a].team != h.team) {
        PlayerRecord& killer = g.players.records[k];
        killer.kills = static_cast<int16_t>(killer.kills + 1);
        std::snprintf(text, sizeof text, "%s killed %s", killer.name, victimName);
    } else {
        PlayerRecord& killer = g.players.records[k];
        killer.kills = static_cast<int16_t>(killer.kills - 1);
        char label[64];
        const EnvId& id = g.clients[k].envId;
        // The record of a killer who is no longer joined still supplies the name, and three bytes
        // of the envId are added to tell which client it was.
        if (killer.joined)
            std::snprintf(label, sizeof label, "%s", killer.name);
        else
            std::snprintf(label, sizeof label, "%s(%02X-%02X-%02X)", killer.name, id.bytes[0],
                          id.bytes[1], id.bytes[2]);
        std::snprintf(text, sizeof text, "%s killed %s (TK)", label, victimName);
        // The next StartRound turns these 1.2 into 1.2 * 0.95 - 0.06 = 1.08, so a single team kill
        // fades slowly while repeated ones add up.
        g.clients[k].kickScore += 1.2f;
        g.clients[k].kickReason = KickReasonTeamKill;
    }
    LogAndBroadcast(g, text, colour);
}

}  // namespace

// All links are cleared first, since a human whose player changed would otherwise keep the old
// owner. Should two joined records name the same human, the higher player number wins.
void LinkPlayersToHumans(NetGame& g) {
    for (int i = 0; i < g.world.profile.humanCount; ++i)
        g.world.humans[i].ownerPlayer = -1;
    for (int i = 0; i < PlayerRecordCount; ++i) {
        const int32_t h = HumanOfPlayer(g, i);
        if (g.players.records[i].joined && h >= 0) g.world.humans[h].ownerPlayer = i;
    }
}

// Comes after the balancing, because a freed human is no longer living and a further draw could
// not count it.
void RemoveUnownedHumans(NetGame& g) {
    for (int i = 0; i < g.world.profile.humanCount; ++i)
        if (g.world.humans[i].ownerPlayer == -1) g.world.humans[i].state = HumanFree;
}

int CountLivingHumansOfTeam(const NetGame& g, int team) {
    int n = 0;
    for (int i = 0; i < g.world.profile.humanCount; ++i) {
        const Human& h = g.world.humans[i];
        n += IsLiving(h) && h.ownerPlayer != -1 && h.team == team;
    }
    return n;
}

void AssignHumansToPlayers(NetGame& g) {
    int order[PlayerRecordCount];
    for (int i = 0; i < PlayerRecordCount; ++i)
        order[i] = i;
    for (int k = 0; k < 26; ++k) {
        const int i = Rand(g, PlayerRecordCount);
        const int j = Rand(g, PlayerRecordCount);
        const int t = order[i];
        order[i] = order[j];
        order[j] = t;
    }
    SpawnOrderList empty;
    SpawnOrderList& list = g.mapStart ? g.mapStart->map.spawnOrder : empty;
    AccessSpawnOrderList(list, g.random, SpawnOrderShuffle, 5);
    for (int i = 0; i < PlayerRecordCount; ++i) {
        if (!g.players.records[i].joined) continue;
        const int32_t h = AccessSpawnOrderList(list, g.random, SpawnOrderEntry, i);
        g.players.records[i].human = static_cast<int16_t>(IsPlayerHuman(g, h) ? h : PlayerNoHuman);
    }
    GiveSpareHumans(g, list);
    // Granting blue cannot undo red: the second pass takes only humans of the blue team, and a red
    // wisher whose wish was met holds a red one.
    GrantTeamWishes(g, order, 1);
    GrantTeamWishes(g, order, 2);
    // Up to here only the player records have changed; the humans learn their owners now, which
    // the team counts in StartRound rely on.
    LinkPlayersToHumans(g);
}

void StartRound(NetGame& g) {
    LoadRoundMap(g);
    g.serverMapToken = ComputeMapToken(g);
    // Redraws until the teams differ by at most one: 3 against 2 passes, 4 against 2 does not.
    // When no attempt passes, the last draw is played.
    for (int attempt = 0; attempt < MaxBalanceAttempts; ++attempt) {
        AssignHumansToPlayers(g);
        const int red = CountLivingHumansOfTeam(g, 0);
        const int blue = CountLivingHumansOfTeam(g, 1);
        if (red - blue <= 1 && blue - red <= 1) break;
    }
    RemoveUnownedHumans(g);
    InitRemoteHumanStates(g);
    for (int i = 0; i < PlayerRecordCount; ++i) {
        PlayerRecord& r = g.players.records[i];
        if (!r.joined) continue;
        ClientSlot& c = g.clients[i];
        // Without team kills this step alone draws the score towards -1.2, where -1.2 * 0.95 -
        // 0.06 gives -1.2 again.
        c.kickScore = c.kickScore * 0.95f - 0.06f;
        c.aliveInRound = 1;
        c.stateRate = 0.0f;
        c.teamWish = 0;
        const int32_t h = HumanOfPlayer(g, i);
        if (h < 0) continue;
        r.colour = TeamColors[g.world.humans[h].team & 1];
        c.startX = g.world.humans[h].x;
        c.startY = g.world.humans[h].y;
        c.startZ = g.world.humans[h].z;
    }
    MsgFrame f;
    // The table goes out before the start message, so clients can have the new human links when
    // the round begins. It is encoded only now because the loop above still changes the colours.
    EncodePlayers(g, MsgPlayerTable, PlayerRecordCount, f);
    BroadcastFrame(g, f, -1);
    RoundStartMessage start;
    start.mapIndex = g.shell.mapIndex;
    EncodeRoundStart(start, f);
    BroadcastFrame(g, f, -1);

    char line[MessageLogLineChars + 1];
    std::snprintf(line, sizeof line, "START - %s", MapTitle(g, g.shell.mapIndex));
    AddLogLineColored(g.log, line, NetMagenta);
    g.shell.view.autoView = 1;
    g.shell.view.firstPerson = 0;
    g.shell.view.hudMode = HudBorder;
    g.shell.view.viewHuman = Rand(g, NetHumanSlots);
    g.roundFramesLeft = g.timeLimitFrames;
}

void CheckHumanDeaths(NetGame& g) {
    for (int i = 0; i < NetHumanSlots && i < g.world.profile.humanCount; ++i) {
        Human& h = g.world.humans[i];
        if (!IsLiving(h)) continue;
        // Falling below -10 kills the human and names it its own last attacker, so AnnounceDeath
        // reports "died" and an earlier attacker gets no kill.
        if (h.y < -10.0f) {
            h.hp = 0;
            h.lastAttacker = i;
        }
        if (h.hp > 0) continue;
        HumanDeathMessage death;
        death.human = static_cast<int16_t>(i);
        death.direction = h.hitDirection;
        MsgFrame f;
        EncodeHumanDeath(death, f);
        BroadcastFrame(g, f, -1);
        // Leaving the living states here makes a death count once; the next call skips this human.
        h.state = HumanDying;
        h.stateFrames = 0;
        const int32_t o = h.ownerPlayer;
        if (o < 0 || o >= PlayerRecordCount) continue;
        g.clients[o].aliveInRound = 0;
        PlayerRecord& r = g.players.records[o];
        r.deaths = static_cast<int16_t>(r.deaths + 1);
        // Only the top byte changes, to 0x78: 0xFFFF0000 becomes 0x78FF0000. StartRound sets the
        // team colour again.
        r.colour = (r.colour & 0x00FFFFFFu) | 0x78000000u;
        AnnounceDeath(g, i);
    }
}

void CheckTeamWipeout(NetGame& g) {
    if (g.roundEndState != RoundEndNone) return;
    // Both counts are taken before either is acted on. If both teams fall in the same frame, both
    // lines appear and the credits cancel out, +1 and -1 for each credited player.
    const bool redOut = CountLivingHumansOfTeam(g, 0) == 0;
    const bool blueOut = CountLivingHumansOfTeam(g, 1) == 0;
    if (redOut) {
        LogAndBroadcast(g, "red team was wiped out - BLUE team win", TeamColors[1]);
        CreditWipeout(g, 1);
        CountRoundEnd(g);
    }
    if (blueOut) {
        LogAndBroadcast(g, "blue team was wiped out - RED team win", TeamColors[0]);
        CreditWipeout(g, 0);
        CountRoundEnd(g);
    }
}

void UpdateRoundTimer(NetGame& g) {
    if (g.shell.screenState != ScreenStatePlaying) return;
    g.roundFramesLeft -= 1;
    // A frame counts as 0.03 seconds, so 1000 frames left are the 30 seconds announced below.
    g.players.roundTimeLeft = static_cast<int32_t>(g.roundFramesLeft * 0.03);
    if (g.roundFramesLeft == 1000) {
        char text[64];
        std::snprintf(text, sizeof text, "time remaining: %dsec", 30);
        LogAndBroadcast(g, text, NetMagenta);
    }
    // Tested for exactly 0 so that it fires once per round. A limit of 0 frames becomes -1 on the
    // first call and never gets here.
    if (g.roundFramesLeft == 0) {
        LogAndBroadcast(g, "time is up!", NetMagenta);
        CountRoundEnd(g);
    }
}

void UpdateRoundCountdown(NetGame& g) {
    if (g.roundEndState == RoundEndNone) return;
    g.roundEndCountdown -= 1;
    if (g.roundEndCountdown >= 1) return;
    if (g.roundEndState == RoundEndOver) {
        if (g.shell.screenState == ScreenStatePlaying) {
            MsgFrame f;
            EncodeEmpty(MsgRoundEnd, f);
            BroadcastFrame(g, f, -1);
        }
        NetReturnToMenu(g);
    } else if (g.roundEndState == RoundEndAutoStart && g.shell.screenState == ScreenStateMenu) {
        g.shell.mapIndex = g.pendingMapIndex;
        StartRound(g);
    }
    // Every expired countdown ends here, so an automatic start that finds the screen no longer at
    // the menu is dropped.
    g.roundEndState = RoundEndNone;
}

bool AutoRoundStartDue(const NetGame& g) {
    return g.autoRoundStart && g.roundEndState == RoundEndNone && g.activeConnections >= 2;
}

// Uses the same state and countdown as a finished round, so only one of the two can be pending.
void ScheduleAutoRoundStart(NetGame& g, int32_t mapIndex) {
    g.roundEndState = RoundEndAutoStart;
    g.roundEndCountdown = RoundEndFrames;
    g.pendingMapIndex = mapIndex;
}
