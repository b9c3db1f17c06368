// The seams between the shell and the rest of a game: start-up and shut-down,
// and every call the frame makes into the effects, the network game, the
// console, the world, the rounds and the drawing. Each has a do-nothing
// default, so a program fills only the pieces it has; tests record the calls.
#pragma once

struct FrameHooks {
    virtual ~FrameHooks() = default;

    // Start-up and shut-down. InitGame returns 0 when the program cannot run.
    virtual int InitGame() { return 1; }
    virtual void ShutdownGame() {}
    // A client whose transport was running and that had a player slot.
    virtual bool ClientJoinedRunningGame() { return false; }
    virtual void SaveScoreFile() {}

    // Every frame.
    virtual void UpdateEffects() {}
    virtual void UpdateNetwork() {}
    virtual void UpdateCommandLine() {}
    virtual bool CommandLineOpen() { return false; }

    // The world update while playing.
    virtual bool DebugBotOn() { return false; }
    virtual void UpdateDebugBot() {}
    virtual void ReadLocalControls() {}
    virtual void UpdateWallMarks() {}
    virtual void UpdateHumans() {}
    virtual void InterpolateRemoteHumans() {}
    virtual void SendOwnHumanState() {}
    virtual void UpdateGrenades() {}
    virtual void UpdateBullets() {}
    virtual void UpdateWorldWeapons() {}
    virtual void UpdateArticles() {}
    virtual void CheckHumanDeaths() {}
    virtual void CheckTeamWipeout() {}
    virtual void UpdateFreeCamera() {}
    virtual void UpdatePlayerCamera() {}
    // The human in `slot` is free or dead (true for every slot while there is
    // no human table).
    virtual bool HumanFreeOrDead(int slot) {
        (void)slot;
        return true;
    }
    // The viewed human's current weapon has a scope and it is not reloading.
    virtual bool ViewedHumanCanZoom() { return false; }

    // The server's map list and rounds.
    // The list name of a map row, or null when there is no such row.
    virtual const char* MapListName(int row) {
        (void)row;
        return nullptr;
    }
    virtual void StartRound(int mapIndex) { (void)mapIndex; }
    // Automatic round start is on, no round end or start is pending, and at
    // least two connections are active.
    virtual bool AutoRoundStartDue() { return false; }
    // Makes the automatic start pending: after 100 frames, on `mapIndex`.
    virtual void ScheduleAutoRoundStart(int mapIndex) { (void)mapIndex; }
    // Tells every client that the round has ended.
    virtual void BroadcastRoundEnd() {}

    // Drawing.
    virtual void RenderScene() {}
    // Once every frame after the drawing step, drawn or not: the viewed
    // human's pending hit flash counts as shown. The world must not change
    // with whether or how often the window draws.
    virtual void ResetHitFlash() {}
    virtual void ClearFloatingTexts() {}
};
