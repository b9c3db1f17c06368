// The transport's queues, packing and send rules without sockets: the slots'
// states are set by hand and no thread runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "net_test_support.h"
#include "online/net_messages.h"
#include "online/net_transport.h"

namespace {

using nettest::MakeTransport;
using nettest::Pattern;

// The counter lets a test tell one record per broadcast from one per recipient.
struct CountingRecorder : NetRecorder {
    int calls = 0;
    uint8_t lastType = 0;
    uint16_t lastLength = 0;
    void RecordMessage(const uint8_t*, uint16_t length, uint8_t type) override {
        ++calls;
        lastType = type;
        lastLength = length;
    }
};

// A message of 2048 bytes takes 2051 with its three header bytes. Three make 6153; a fourth would
// make 8204, over the buffer's 8192, and since frames are not split it stays queued whole.
TEST(NetPacking, FramesGoOutWholeThreeMaximalOnesToABuffer) {
    auto t = MakeTransport();
    NetSlot& s = t->slots[0];
    std::vector<uint8_t> big = Pattern(NetMaxPayload, 1);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(NetSendNoWait(*t, big.data(), NetMaxPayload, 17, 0), 1);
    {
        // NetPackOutgoing is called with the queue's lock held by the caller, while NetTryFlush
        // further down is called without it. The block ends the hold before the later calls, since
        // std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> hold(s.outgoing.lock);
        NetPackOutgoing(s);
    }
    EXPECT_TRUE(s.sendPending.load());
    EXPECT_EQ(s.sendLength, 3 * 2051);
    EXPECT_EQ(s.sendOffset, 0);
    EXPECT_EQ(NetOutgoingCount(*t, 0), 1);
    // The header is the payload length with its low byte first, then the type: 00 08 reads as
    // 0x0800 = 2048.
    EXPECT_EQ(s.sendBuffer[0], 0x00);
    EXPECT_EQ(s.sendBuffer[1], 0x08);
    EXPECT_EQ(s.sendBuffer[2], 17);
    EXPECT_EQ(std::vector<uint8_t>(s.sendBuffer + 2051 + 3, s.sendBuffer + 2 * 2051), big);

    // While the buffer is pending nothing more is packed.
    NetTryFlush(*t, 0);
    EXPECT_EQ(NetOutgoingCount(*t, 0), 1);
    EXPECT_FALSE(NetOutgoingDrained(*t, 0));
}

TEST(NetPacking, ABufferFillsToExactly8192Bytes) {
    for (uint16_t last : {uint16_t(2036), uint16_t(2037)}) {
        auto t = MakeTransport();
        std::vector<uint8_t> big = Pattern(NetMaxPayload, 2);
        for (int i = 0; i < 3; ++i)
            NetSendNoWait(*t, big.data(), NetMaxPayload, 5, 0);
        NetSendNoWait(*t, big.data(), last, 5, 0);
        NetTryFlush(*t, 0);
        // 3 x 2051 + 2036 + 3 = 8192 exactly; one byte more waits.
        EXPECT_EQ(t->slots[0].sendLength, last == 2036 ? 8192 : 3 * 2051) << last;
        EXPECT_EQ(NetOutgoingCount(*t, 0), last == 2036 ? 0 : 1) << last;
    }
}

TEST(NetPacking, AnEmptyMessageIsAThreeByteFrame) {
    auto t = MakeTransport();
    // A null payload is accepted with length 0. The frame is then the header alone, and its third
    // byte shows that MsgPong is 7.
    ASSERT_EQ(NetSendNoWait(*t, nullptr, 0, MsgPong, 0), 1);
    NetTryFlush(*t, 0);
    const NetSlot& s = t->slots[0];
    ASSERT_EQ(s.sendLength, 3);
    EXPECT_EQ(s.sendBuffer[0], 0x00);
    EXPECT_EQ(s.sendBuffer[1], 0x00);
    EXPECT_EQ(s.sendBuffer[2], 0x07);
}

// Both queues of a slot hold NetQueueCapacity messages, 38, and a full one refuses with 0 instead
// of overwriting the oldest.
TEST(NetQueues, The39thMessageIsRefusedAndOrderIsKept) {
    auto t = MakeTransport();
    for (int i = 0; i < NetQueueCapacity; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        ASSERT_EQ(NetSendNoWait(*t, &b, 1, 5, 3), 1) << i;
    }
    uint8_t extra = 99;
    EXPECT_EQ(NetSendNoWait(*t, &extra, 1, 5, 3), 0);
    EXPECT_EQ(NetOutgoingCount(*t, 3), NetQueueCapacity);
    // A payload over the limit or a slot outside the table is never queued.
    EXPECT_EQ(NetSendNoWait(*t, nullptr, NetMaxPayload + 1, 5, 4), 0);
    EXPECT_EQ(NetSendNoWait(*t, &extra, 1, 5, NetSlotCount), 0);
    EXPECT_EQ(NetSendNoWait(*t, &extra, 1, 5, -1), 0);

    // The incoming side: 38 frames stored in order, the 39th waits.
    for (int i = 0; i < NetQueueCapacity; ++i) {
        // b dies at the end of each turn, yet NetReceive later returns 100 + i, so the queue has
        // to copy the payload rather than keep the pointer.
        uint8_t b = static_cast<uint8_t>(100 + i);
        ASSERT_EQ(NetPlaceReceived(*t, 2, &b, 1, 9), 1);
    }
    EXPECT_EQ(NetPlaceReceived(*t, 2, &extra, 1, 9), 0);
    EXPECT_EQ(t->slots[2].receiveState, ReceiveLength);
    uint8_t buffer[NetMaxPayload];
    uint16_t length = 0;
    uint8_t type = 0;
    for (int i = 0; i < NetQueueCapacity; ++i) {
        ASSERT_EQ(NetReceive(*t, buffer, &length, &type, 2), 1);
        EXPECT_EQ(length, 1);
        EXPECT_EQ(type, 9);
        EXPECT_EQ(buffer[0], 100 + i);
    }
    EXPECT_EQ(NetReceive(*t, buffer, &length, &type, 2), 0);
    // The queue is empty again by now, so this refusal comes from the length and not from a lack
    // of room.
    EXPECT_EQ(NetPlaceReceived(*t, 2, nullptr, NetMaxPayload + 1, 9), 0);
}

// The search takes the lowest free slot from 0 to maxPlayers inclusive, one slot more than there
// are players. With maxPlayers 10, slots 11 and 12 are free yet the answer is -1, while slot 10 is
// found.
TEST(NetQueues, FreeSlotSearchStopsAtTheExtraSlot) {
    auto t = MakeTransport();
    t->maxPlayers = 10;
    for (int i = 0; i < NetSlotCount; ++i)
        t->slots[i].state = SlotConnected;
    t->slots[11].state = SlotFree;
    t->slots[12].state = SlotFree;
    EXPECT_EQ(NetFindFreeSlot(*t), -1);
    t->slots[10].state = SlotFree;
    EXPECT_EQ(NetFindFreeSlot(*t), 10);
    t->slots[3].state = SlotFree;
    EXPECT_EQ(NetFindFreeSlot(*t), 3);
    t->maxPlayers = 12;
    for (int i = 0; i < NetSlotCount; ++i)
        t->slots[i].state = SlotConnected;
    t->slots[12].state = SlotFree;
    EXPECT_EQ(NetFindFreeSlot(*t), 12);
    for (int i = 0; i < NetSlotCount; ++i)
        t->slots[i].state = SlotFree;
}

// Recording is tied to the broadcast and not to its recipients: calls that reach 0, 2 and 3 slots
// add one record each.
TEST(NetQueues, BroadcastLeavesOutTheExceptSlotAndRecordsOnce) {
    auto t = MakeTransport();
    CountingRecorder recorder;
    t->recorder = &recorder;
    uint8_t b = 1;
    // Nobody connected: still recorded.
    NetBroadcast(*t, &b, 1, MsgChat, -1);
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.lastType, MsgChat);

    t->netRole = NetRoleServer;
    for (int i : {0, 2, 5})
        t->slots[i].state = SlotConnected;
    t->slots[7].state = SlotClosing;
    NetBroadcast(*t, &b, 1, MsgChat, 2);
    EXPECT_EQ(NetOutgoingCount(*t, 0), 1);
    EXPECT_EQ(NetOutgoingCount(*t, 2), 0);
    EXPECT_EQ(NetOutgoingCount(*t, 5), 1);
    EXPECT_EQ(NetOutgoingCount(*t, 7), 0);
    NetBroadcast(*t, &b, 1, MsgChat, -1);
    EXPECT_EQ(NetOutgoingCount(*t, 2), 1);
    EXPECT_EQ(recorder.calls, 3);
    for (NetSlot& s : t->slots)
        s.state = SlotFree;
}

// Whether the slot's I/O thread would wake now; takes the signal.
bool TakeWake(NetSlot& s) {
    // With no socket and a timeout of 0 this polls the waker and returns at once. The signal stays
    // set until it is cleared, so without the clear below a second call would report the same wake
    // again.
    const bool woken = (SocketWaitEvents(InvalidSocket, false, false, s.waker, 0) & SocketWoken);
    if (woken) SocketWakerClear(s.waker);
    return woken;
}

// Inside a batch messages are queued at once; what is put off is the wake of the slot's thread.
// Batches nest, and the outermost end wakes the slots still waiting, but reaching half of the
// capacity wakes a slot early.
TEST(NetSendBatch, WakesEachSlotAtTheOuterEndOrOnceItsQueueIsHalfFull) {
    auto t = MakeTransport();
    t->netRole = NetRoleServer;
    NetSlot& a = t->slots[0];
    NetSlot& b = t->slots[1];
    for (NetSlot* s : {&a, &b}) {
        ASSERT_TRUE(SocketWakerOpen(s->waker));
        s->state = SlotConnected;
    }
    uint8_t m = 0;
    // Outside a batch a send wakes at once.
    NetSendNoWait(*t, &m, 1, 5, 0);
    EXPECT_TRUE(TakeWake(a));
    EXPECT_FALSE(TakeWake(a));
    {
        NetSendBatch batch(*t);
        {
            NetSendBatch inner(*t);
            NetBroadcast(*t, &m, 1, 5, -1);
        }
        EXPECT_FALSE(TakeWake(a)) << "an inner batch's end wakes nobody";
        EXPECT_FALSE(TakeWake(b));
        // Slot 0 holds 2 messages here, one from the plain send and one from the broadcast. The
        // loop fills it to 18, one short of half of 38; the next send makes 19 and wakes it.
        while (NetOutgoingCount(*t, 0) < NetQueueCapacity / 2 - 1)
            NetSend(*t, &m, 1, 5, 0);
        EXPECT_FALSE(TakeWake(a));
        NetSend(*t, &m, 1, 5, 0);
        EXPECT_TRUE(TakeWake(a)) << "a half-full queue does not wait for the batch";
        EXPECT_FALSE(TakeWake(b));
    }
    EXPECT_TRUE(TakeWake(b));
    EXPECT_EQ(NetOutgoingCount(*t, 0), NetQueueCapacity / 2);
    EXPECT_EQ(NetOutgoingCount(*t, 1), 1);
    for (NetSlot& s : t->slots)
        s.state = SlotFree;
}

TEST(NetSendWaits, PacksTheQueueItselfAndSucceedsOnceThereIsRoom) {
    auto t = MakeTransport();
    t->netRole = NetRoleClient;
    // NetSend waits for room while the transport runs; in another state the full queue would make
    // it return 0 at once.
    t->netState = NetStateRunning;
    uint8_t b = 0;
    for (int i = 0; i < NetQueueCapacity; ++i)
        NetSendNoWait(*t, &b, 1, 5, 0);
    // No I/O thread: the waiting send packs the queue into the free buffer.
    EXPECT_EQ(NetSend(*t, &b, 1, 5, 0), 1);
    // The 38 frames of 4 bytes, 152 in all, went into the buffer and emptied the queue, so the new
    // message is its sole entry.
    EXPECT_TRUE(t->slots[0].sendPending.load());
    EXPECT_EQ(NetOutgoingCount(*t, 0), 1);
    t->netState = NetStateIdle;
}

TEST(NetSendWaits, GivesUpWhenTheTransportOrTheSlotStops) {
    uint8_t b = 0;
    {
        // A client waits while the transport runs and gives up once it fails.
        auto t = MakeTransport();
        t->netRole = NetRoleClient;
        t->netState = NetStateRunning;
        t->slots[0].sendPending = true;  // the buffer never drains
        for (int i = 0; i < NetQueueCapacity; ++i)
            NetSendNoWait(*t, &b, 1, 5, 0);
        std::thread failer([&] {
            // The pause gives NetSend time to be waiting when the state changes. If this thread
            // runs first the result is still 0, so the test does not depend on the timing.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            t->netState = NetStateFailed;
        });
        EXPECT_EQ(NetSend(*t, &b, 1, 5, 0), 0);
        // The lambda uses t by reference, so the thread must be joined before t leaves this block.
        failer.join();
        EXPECT_EQ(NetSend(*t, &b, 1, 5, 0), 0);  // not running: at once
    }
    {
        // A server's slot that turns closing while its queue is full.
        auto t = MakeTransport();
        t->netRole = NetRoleServer;
        t->netState = NetStateRunning;
        // A limit of a minute keeps the wait limit out of play: the return has to come from the
        // close request, and closedByFullQueue staying false confirms it.
        t->sendWaitLimitMs = 60000;
        t->slots[4].state = SlotConnected;
        t->slots[4].sendPending = true;
        for (int i = 0; i < NetQueueCapacity; ++i)
            NetSendNoWait(*t, &b, 1, 5, 4);
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            NetRequestClose(*t, 4);
        });
        EXPECT_EQ(NetSend(*t, &b, 1, 5, 4), 0);
        closer.join();
        EXPECT_FALSE(t->slots[4].closedByFullQueue.load());
        t->slots[4].state = SlotFree;
        t->netState = NetStateIdle;
    }
    {
        // A server's slot whose queue stays full is closed after the wait
        // limit, so the game thread never freezes on one peer.
        auto t = MakeTransport();
        t->netRole = NetRoleServer;
        t->netState = NetStateRunning;
        t->sendWaitLimitMs = 30;
        t->slots[1].state = SlotConnected;
        t->slots[1].sendPending = true;
        for (int i = 0; i < NetQueueCapacity; ++i)
            NetSendNoWait(*t, &b, 1, 5, 1);
        // The pending buffer keeps the queue from being packed, so the 30 ms run out. NetSend then
        // marks the slot closing and sets closedByFullQueue, which tells this close from a
        // requested one.
        EXPECT_EQ(NetSend(*t, &b, 1, 5, 1), 0);
        EXPECT_EQ(t->slots[1].state.load(), SlotClosing);
        EXPECT_TRUE(t->slots[1].closedByFullQueue.load());
        // Later sends in the same frame return at once.
        EXPECT_EQ(NetSend(*t, &b, 1, 5, 1), 0);
        NetResetSlot(*t, 1);
        EXPECT_FALSE(t->slots[1].closedByFullQueue.load());
        t->slots[1].state = SlotFree;
        t->netState = NetStateIdle;
    }
}

TEST(NetLifecycle, ShutdownOfAnIdleTransportDoesNothing) {
    auto t = MakeTransport();
    NetShutdown(*t);
    EXPECT_EQ(t->netState.load(), NetStateIdle);
    // Replay start-up: failed, slot 0 reset, no thread; shut-down ends it.
    NetResetSlot(*t, 0);
    t->netRole = NetRoleClient;
    t->netState = NetStateFailed;
    NetShutdown(*t);
    EXPECT_EQ(t->netState.load(), NetStateIdle);
}

// NetReceiveChecked takes messages off the queue until one passes, counting the rejected ones by
// reason. Of the seven placed here the first call returns the pong, the second passes over five
// bad ones to reach the chat, and the third finds nothing.
TEST(NetReceiveChecked, HandsOnOnlyWellFormedMessagesAndCountsTheRest) {
    auto t = MakeTransport();
    t->netRole = NetRoleServer;
    const uint8_t accept[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    const uint8_t chat[4] = {'a', ':', 'b', 0};
    const uint8_t badWeapon[2] = {40, 0};
    NetPlaceReceived(*t, 0, nullptr, 0, MsgPong);
    NetPlaceReceived(*t, 0, accept, 8, MsgJoinAccept);  // travels the other way
    NetPlaceReceived(*t, 0, chat, 3, MsgChat);          // text without its NUL
    NetPlaceReceived(*t, 0, accept, 8, 9);              // unused type
    NetPlaceReceived(*t, 0, badWeapon, 2, MsgWeaponChange);
    NetPlaceReceived(*t, 0, accept, 7, MsgFallDamage);  // short
    NetPlaceReceived(*t, 0, chat, 4, MsgChat);

    MsgDropCounts drops;
    uint8_t buffer[NetMaxPayload];
    uint16_t length = 0;
    uint8_t type = 0;
    ASSERT_EQ(NetReceiveChecked(*t, 0, buffer, &length, &type, drops), 1);
    EXPECT_EQ(type, MsgPong);
    ASSERT_EQ(NetReceiveChecked(*t, 0, buffer, &length, &type, drops), 1);
    EXPECT_EQ(type, MsgChat);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(NetReceiveChecked(*t, 0, buffer, &length, &type, drops), 0);
    EXPECT_EQ(drops.wrongDirection, 1u);
    EXPECT_EQ(drops.badField, 2u);
    EXPECT_EQ(drops.badLength, 1u);
    EXPECT_EQ(drops.unknownType, 1u);
    // Malformed adds 1 wrong direction, 2 bad fields and 1 bad length; the unknown type is counted
    // apart.
    EXPECT_EQ(drops.Malformed(), 4u);
}

}  // namespace
