/*
 * Checks the parser that turns a headless script into a list of commands and a list of error
 * texts, and the smaller parser for message box answers. A bad line costs only itself: it is
 * reported with the script's name and its line number, and the lines after it are still read. The
 * last test registers a command from outside the parser, whose handler checks the arguments and
 * hands back a function to be run later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Host.h"
#include "platform/host/headless/HeadlessScript.h"

namespace {

using win::ScriptOp;

TEST(ScriptParser, ReadsEveryCommand) {
    const auto parsed = win::ParseHeadlessScript(
        "# a tour\n"
        "wait 1500\n"
        "move 10 20\n"
        "down -5 7   # left press\n"
        "up 300 200\n"
        "CLICK 1 2\n"
        "key 13\n"
        "key 0x1B\n"
        "keydown 0x10\n"
        "KEYUP 16\n"
        "type  two  words \xC3\xA9\n"
        "answer Retry\n"
        "answer 7\n"
        "screenshot out/shot one.png\n"
        "audio out/heard.wav\n"
        "close\n");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    const auto& c = parsed.commands;
    ASSERT_EQ(c.size(), 15u);
    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_EQ(c[0].ms, 1500u);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].op, ScriptOp::Move);
    EXPECT_EQ(c[1].x, 10);
    EXPECT_EQ(c[1].y, 20);
    EXPECT_EQ(c[2].op, ScriptOp::Down);
    // Coordinates may be negative, and the remark after the # on this line is cut off before the
    // arguments are read.
    EXPECT_EQ(c[2].x, -5);
    EXPECT_EQ(c[3].op, ScriptOp::Up);
    EXPECT_EQ(c[3].y, 200);
    EXPECT_EQ(c[4].op, ScriptOp::Click);
    EXPECT_EQ(c[5].vk, 13u);
    EXPECT_EQ(c[6].vk, 0x1Bu);
    EXPECT_EQ(c[7].op, ScriptOp::KeyDown);
    EXPECT_EQ(c[7].vk, 0x10u);
    EXPECT_EQ(c[8].op, ScriptOp::KeyUp);
    EXPECT_EQ(c[8].vk, 16u);
    EXPECT_EQ(c[9].op, ScriptOp::Type);
    // One blank ends the command word. The script has two after "type", so the second one is the
    // first character of the text.
    EXPECT_EQ(c[9].text, " two  words \xE9") << "blanks inside the text stay; the text is in code page 1252";
    // The name Retry gives the same number as IDRETRY, 4, while the next line of the script gives
    // its number directly.
    EXPECT_EQ(c[10].answer, 4);
    EXPECT_EQ(c[11].answer, 7);
    EXPECT_EQ(c[12].op, ScriptOp::Screenshot);
    // The file name is the whole rest of the line, so a blank inside it needs no quotes.
    EXPECT_EQ(c[12].text, "out/shot one.png");
    EXPECT_EQ(c[13].op, ScriptOp::Audio);
    EXPECT_EQ(c[13].text, "out/heard.wav");
    EXPECT_EQ(c[14].op, ScriptOp::Close);
    EXPECT_EQ(c[14].line, 16);
}

struct BadLine {
    const char* text;
    const char* message;
};

class ScriptParserBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserBadLine, IsReportedWithItsLineAndSkipped) {
    const std::string text = std::string("wait 1\n\n") + GetParam().text + "\nclose\n";
    const auto parsed = win::ParseHeadlessScript(text, "tour.txt");
    ASSERT_EQ(parsed.errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(parsed.errors[0].rfind("tour.txt:3: ", 0), 0u) << parsed.errors[0];
    EXPECT_NE(parsed.errors[0].find(GetParam().message), std::string::npos) << parsed.errors[0];
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[1].op, ScriptOp::Close);
}

// Each message is only a fragment that the error must contain. Keys run from 1 to 0xFF, so 0x100
// and 300 are too large, and answers end at 7. Numbers must fill their word, which rules out
// "10ms". The bytes CE A9 are a Greek omega, which code page 1252 lacks.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptParserBadLine,
                         ::testing::Values(BadLine{"jump 1 2", "unknown command 'jump'"}, BadLine{"wait", "wait"},
                                           BadLine{"wait -1", "wait"}, BadLine{"wait 10ms", "wait"},
                                           BadLine{"move 1", "two coordinates"}, BadLine{"click 1 2 3", "two"},
                                           BadLine{"click x 2", "two"}, BadLine{"key 0", "virtual-key"},
                                           BadLine{"key 0x100", "virtual-key"}, BadLine{"key 0xZZ", "virtual-key"},
                                           BadLine{"keydown", "virtual-key"}, BadLine{"keyup 300", "virtual-key"},
                                           BadLine{"type", "type needs"}, BadLine{"type \xCE\xA9", "1252"},
                                           BadLine{"answer maybe", "answer"}, BadLine{"answer 8", "answer"},
                                           BadLine{"screenshot", "file"}, BadLine{"audio ", "audio needs a file"},
                                           BadLine{"close now", "close"}));

TEST(ScriptParser, BoxAnswerNamesAndNumbers) {
    EXPECT_EQ(win::ParseBoxAnswer("ok"), 1);
    EXPECT_EQ(win::ParseBoxAnswer("CANCEL"), 2);
    EXPECT_EQ(win::ParseBoxAnswer("abort"), 3);
    EXPECT_EQ(win::ParseBoxAnswer("ignore"), 5);
    EXPECT_EQ(win::ParseBoxAnswer("Yes"), 6);
    EXPECT_EQ(win::ParseBoxAnswer("no"), 7);
    EXPECT_EQ(win::ParseBoxAnswer("3"), 3);
    // Zero means that the text is no answer; real answers start at 1, so the two cannot be
    // confused.
    EXPECT_EQ(win::ParseBoxAnswer("0"), 0);
    EXPECT_EQ(win::ParseBoxAnswer("-1"), 0);
    EXPECT_EQ(win::ParseBoxAnswer(""), 0);
}

TEST(ScriptParser, CommandsOfOtherAreas) {
    int ran = 0;
    win::ScriptCommandHandler handler;
    handler.isAnswer = true;
    // A handler either returns false with the error set or returns true with run set. The parser
    // puts the script's name and line in front of the error.
    handler.parse = [&ran](std::string_view args, std::string& error, std::function<void()>& run) {
        if (args != "1010 ok") {
            error = "dialog needs ID BUTTON";
            return false;
        }
        run = [&ran] { ++ran; };
        return true;
    };
    // Registered as "Dialog" but written "dialog" and "DIALOG" in the script, so the lookup must
    // ignore case here too.
    win::RegisterScriptCommand("Dialog", handler);
    const auto parsed = win::ParseHeadlessScript("dialog 1010 ok\nDIALOG x\n");
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0], "script:2: dialog needs ID BUTTON");
    ASSERT_EQ(parsed.commands.size(), 1u);
    EXPECT_EQ(parsed.commands[0].op, ScriptOp::Extension);
    EXPECT_TRUE(parsed.commands[0].isAnswer);
    // Parsing only stores the function. A count of exactly 1 after this call shows that it had not
    // been run before.
    parsed.commands[0].run();
    EXPECT_EQ(ran, 1);
}

}  // namespace
