// The message log ring: wrapping over the oldest line and cutting long texts.
#include "online/message_log.h"

#include <gtest/gtest.h>

#include <string>

TEST(MessageLog, RingOverwritesTheOldestLine) {
    MessageLog log;
    ClearMessageLog(log);
    for (int i = 0; i < 12; ++i) {
        AddLogLineColored(log, ("line " + std::to_string(i)).c_str(), 0xFF000000u + i);
    }
    EXPECT_EQ(log.next, 2);
    EXPECT_STREQ(LogLineOldestFirst(log, 0), "line 2");
    EXPECT_STREQ(LogLineOldestFirst(log, 9), "line 11");
    EXPECT_EQ(log.colours[1], 0xFF00000Bu);
}

TEST(MessageLog, LongTextKeepsItsFirst99Characters) {
    MessageLog log;
    std::string text(150, 'x');
    // Index 98 is the last character that may survive the cut, so the marker shows that the kept
    // text is exactly the first 99.
    text[98] = 'y';
    AddLogLine(log, text.c_str());
    EXPECT_EQ(log.lengths[0], 99);
    EXPECT_EQ(std::string(log.lines[0]).size(), 99u);
    EXPECT_EQ(log.lines[0][98], 'y');
    EXPECT_EQ(log.colours[0], LogWhite);
}

TEST(MessageLog, ClearEmptiesLinesAndCommandLine) {
    MessageLog log;
    AddLogLine(log, "hello");
    log.commandOpen = 1;
    log.commandLength = 3;
    ClearMessageLog(log);
    EXPECT_EQ(log.next, 0);
    EXPECT_EQ(log.lengths[0], 0);
    EXPECT_EQ(log.commandOpen, 0);
    EXPECT_EQ(log.commandLength, 0);
}
