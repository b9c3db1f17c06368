// The waker that ends an I/O thread's wait: many wakes before the waiting
// thread looks cost one signal, and a wake after its clear is never lost.
#include <gtest/gtest.h>

#include "platform/socket.h"

namespace {

bool Woken(const SocketWaker& w) {
    return (SocketWaitEvents(InvalidSocket, false, false, w, 0) & SocketWoken) != 0;
}

TEST(SocketWaker, WakesCoalesceUntilClearedAndAWakeAfterAClearIsSeen) {
    SocketWaker w;
    ASSERT_TRUE(SocketWakerOpen(w));
    EXPECT_FALSE(Woken(w));
    SocketWake(w);
    SocketWake(w);
    EXPECT_TRUE(Woken(w));
    SocketWakerClear(w);
    EXPECT_FALSE(Woken(w)) << "one clear takes every wake before it";
    SocketWake(w);
    EXPECT_TRUE(Woken(w));
    SocketWakerClear(w);
    // A clear with nothing set leaves the next wake working.
    SocketWakerClear(w);
    SocketWake(w);
    EXPECT_TRUE(Woken(w));
    SocketWakerClose(w);
    SocketWake(w);  // closed: nothing happens
    EXPECT_EQ(SocketWaitEvents(InvalidSocket, false, false, w, 0), 0);
}

}  // namespace
