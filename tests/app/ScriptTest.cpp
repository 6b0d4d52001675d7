/*
 * Feeds text straight to ParseScript, with no game running, and checks the actions or the error
 * that come back. Good lines are compared as whole ScriptAction values, built by small helpers
 * that set just the fields a kind of action uses. Bad scripts are compared by their full message,
 * with source name and line number. The closing tests cover what single lines can't show: line
 * counting, order at equal times, an empty script and the source name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Script.h"

namespace tk {
namespace {

// The other helpers build on this one; fields left unset keep ScriptAction's defaults.
ScriptAction Action(int line, double time, ScriptActionKind kind) {
    ScriptAction a;
    a.line = line;
    a.time = time;
    a.kind = kind;
    return a;
}

// `name` carries the button name, the debug option or the file path, depending on the kind.
ScriptAction Named(int line, double time, ScriptActionKind kind, std::string name) {
    ScriptAction a = Action(line, time, kind);
    a.name = std::move(name);
    return a;
}

struct GoodLine {
    std::string text;
    ScriptAction expected;
};

class ScriptGoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptGoodLineTest, ReadsTheAction) {
    const ScriptParseResult result = ParseScript(GetParam().text, "script.txt");
    // `script` is empty after an error, so the test must stop here before it is dereferenced.
    ASSERT_TRUE(result.script) << result.error;
    ASSERT_EQ(result.script->actions.size(), 1u);
    EXPECT_EQ(result.script->actions[0], GetParam().expected);
}

// Two different times: `time` is when the action is due, `seconds` is the signed jump of the
// clock.
ScriptAction Clock(double time, double seconds) {
    ScriptAction a = Action(1, time, ScriptActionKind::Clock);
    a.clockSeconds = seconds;
    return a;
}

// The time is fixed at 3, so a row using this helper must start with "3 ".
ScriptAction Advert(AdvertResult outcome) {
    ScriptAction a = Action(1, 3, ScriptActionKind::Advert);
    a.advert = outcome;
    return a;
}

// The time is fixed at 6, so a row using this helper must start with "6 ".
ScriptAction KeyLine(Key key, bool shift = false) {
    ScriptAction a = Action(1, 6, ScriptActionKind::Key);
    a.key = {key, shift};
    return a;
}

// The time is fixed at 4. The value stays text at this stage, "20" and not 20, and nullopt means
// that none was given.
ScriptAction Debug(std::string option, std::optional<std::string> value) {
    ScriptAction a = Named(1, 4, ScriptActionKind::Debug, std::move(option));
    a.value = std::move(value);
    return a;
}

// Tabs separate as spaces do, and a trailing \r, as left by Windows line ends, is dropped. A time
// may lack digits on one side of the point: ".25" is 0.25 and "3." is 3. Spaces around a name are
// cut but those inside it stay, so "  Map Button 1  " gives "Map Button 1". The fractions used,
// such as 1.5 and 90.5, are exact in binary, so comparing them for equality is sound.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptGoodLineTest,
    ::testing::Values(
        GoodLine{"0 tap", Action(1, 0, ScriptActionKind::Tap)},
        GoodLine{"1.5 press carUpgradeButton", Named(1, 1.5, ScriptActionKind::Press, "carUpgradeButton")},
        GoodLine{"2 press UpgradePanel/buyButton",
                 Named(1, 2, ScriptActionKind::Press, "UpgradePanel/buyButton")},
        // The rest of the line is the name: names and paths may hold spaces.
        GoodLine{"2 press  Map Button 1  ", Named(1, 2, ScriptActionKind::Press, "Map Button 1")},
        GoodLine{"\t.25\tpause\r", Action(1, 0.25, ScriptActionKind::Pause)},
        GoodLine{"3. resume", Action(1, 3, ScriptActionKind::Resume)},
        GoodLine{"10 quit", Action(1, 10, ScriptActionKind::Quit)},
        GoodLine{"0 tap   # the tap button", Action(1, 0, ScriptActionKind::Tap)},
        GoodLine{"1.5 press carUpgradeButton\t# buy",
                 Named(1, 1.5, ScriptActionKind::Press, "carUpgradeButton")},
        GoodLine{"5 clock +3600", Clock(5, 3600)}, GoodLine{"5 clock -90.5", Clock(5, -90.5)},
        GoodLine{"3 advert finish", Advert(AdvertResult::Finished)},
        GoodLine{"3 advert skip", Advert(AdvertResult::Skipped)},
        GoodLine{"3 advert fail", Advert(AdvertResult::Failed)},
        GoodLine{"4 debug AddMoney", Debug("AddMoney", std::nullopt)},
        GoodLine{"4 debug Level 20", Debug("Level", "20")}, GoodLine{"6 key Tab", KeyLine(Key::Tab)},
        GoodLine{"6 key Shift+Tab", KeyLine(Key::Tab, true)}, GoodLine{"6 key Enter", KeyLine(Key::Enter)},
        GoodLine{"6 key Space", KeyLine(Key::Space)}, GoodLine{"6 key Escape", KeyLine(Key::Escape)},
        GoodLine{"6 key 1", KeyLine(Key::Digit1)}, GoodLine{"6 key 5", KeyLine(Key::Digit5)},
        GoodLine{"7 screenshot out/shot 1.png", Named(1, 7, ScriptActionKind::Screenshot, "out/shot 1.png")},
        GoodLine{"8 dump out/at 8 s.json", Named(1, 8, ScriptActionKind::Dump, "out/at 8 s.json")}));

// `error` is the whole message, so a change of wording in the parser must be made here too.
struct BadScript {
    std::string text;
    std::string error;
};

class ScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrorTest, NamesTheLineAndTheReason) {
    const ScriptParseResult result = ParseScript(GetParam().text, "script.txt");
    EXPECT_FALSE(result.script);
    EXPECT_EQ(result.error, GetParam().error);
}

// Times are plain decimals: "1e3" and "nan", which strtod would take, are refused as no number,
// while "-1" is read as a number and refused for its sign. A clock jump must carry a sign, so 3600
// fails where +3600 passes, and +99999999999 is over the limit of 10000000000. Key names are
// case-sensitive, and 0 is not among the digits allowed.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrorTest,
    ::testing::Values(
        BadScript{"0 tap\n1 jump", "script.txt:2: unknown action 'jump'"},
        BadScript{"soon tap", "script.txt:1: time must be a number, not 'soon'"},
        BadScript{"1e3 tap", "script.txt:1: time must be a number, not '1e3'"},
        BadScript{"nan tap", "script.txt:1: time must be a number, not 'nan'"},
        BadScript{"1.2.3 tap", "script.txt:1: time must be a number, not '1.2.3'"},
        BadScript{"-1 tap", "script.txt:1: time must not be negative"},
        BadScript{"tap", "script.txt:1: time must be a number, not 'tap'"},
        BadScript{"4", "script.txt:1: a time needs an action after it"},
        BadScript{"# header\n\n1 press", "script.txt:3: press needs a button name"},
        BadScript{"1 press   ", "script.txt:1: press needs a button name"},
        BadScript{"1 screenshot", "script.txt:1: screenshot needs a file name"},
        BadScript{"1 dump ", "script.txt:1: dump needs a file name"},
        BadScript{"1 tap twice", "script.txt:1: tap takes nothing after it, found 'twice'"},
        BadScript{"1 quit now", "script.txt:1: quit takes nothing after it, found 'now'"},
        BadScript{"2 tap\n1 tap", "script.txt:2: times must not go backwards"},
        BadScript{"1 clock 3600",
                  "script.txt:1: clock needs a signed number of seconds, such as +3600 or -60"},
        BadScript{"1 clock", "script.txt:1: clock needs a signed number of seconds, such as +3600 or -60"},
        BadScript{"1 clock +an",
                  "script.txt:1: clock needs a signed number of seconds, such as +3600 or -60"},
        BadScript{"1 clock +1 +2",
                  "script.txt:1: clock needs a signed number of seconds, such as +3600 or -60"},
        BadScript{"1 clock +99999999999", "script.txt:1: clock moves at most 10000000000 seconds at a time"},
        BadScript{"1 advert watch", "script.txt:1: advert needs one of finish, skip or fail"},
        BadScript{"1 advert", "script.txt:1: advert needs one of finish, skip or fail"},
        BadScript{"1 debug", "script.txt:1: debug needs an option name"},
        BadScript{"1 key",
                  "script.txt:1: key needs one of Tab, Shift+Tab, Enter, Space, Escape or a digit 1 to 9"},
        BadScript{"1 key Tab Tab",
                  "script.txt:1: key needs one of Tab, Shift+Tab, Enter, Space, Escape or a digit 1 to 9"},
        BadScript{
            "1 key tab",
            "script.txt:1: unknown key 'tab'; needs one of Tab, Shift+Tab, Enter, Space, Escape or a digit 1 "
            "to 9"},
        BadScript{
            "1 key 0",
            "script.txt:1: unknown key '0'; needs one of Tab, Shift+Tab, Enter, Space, Escape or a digit 1 "
            "to 9"},
        BadScript{"1 debug Level 2 3", "script.txt:1: debug takes an option and at most one value"},
        // The first bad line is the one reported, however many follow.
        BadScript{"1 tap\r\n2 fly\r\n3 swim", "script.txt:2: unknown action 'fly'"}));

TEST(ScriptTest, SkipsBlankAndCommentLinesButCountsThem) {
    const ScriptParseResult result =
        ParseScript("# warm up\n\n   \n  # indented comment\n1 tap\n\n2 tap\n", "s");
    ASSERT_TRUE(result.script) << result.error;
    ASSERT_EQ(result.script->actions.size(), 2u);
    EXPECT_EQ(result.script->actions[0].line, 5);
    EXPECT_EQ(result.script->actions[1].line, 7);
}

TEST(ScriptTest, EqualTimesKeepFileOrder) {
    // Only a smaller time counts as going backwards; an equal one is allowed, and the actions then
    // stand in the order written.
    const ScriptParseResult result = ParseScript("1 press a\n1 press b\n1 quit", "s");
    ASSERT_TRUE(result.script) << result.error;
    ASSERT_EQ(result.script->actions.size(), 3u);
    EXPECT_EQ(result.script->actions[0].name, "a");
    EXPECT_EQ(result.script->actions[1].name, "b");
    EXPECT_EQ(result.script->actions[2].kind, ScriptActionKind::Quit);
}

TEST(ScriptTest, AnEmptyScriptHasNoActions) {
    // No text is a valid script with zero actions, not an error, and it still carries its source
    // name.
    const ScriptParseResult result = ParseScript("", "empty.txt");
    ASSERT_TRUE(result.script);
    EXPECT_TRUE(result.script->actions.empty());
    EXPECT_EQ(result.script->source, "empty.txt");
}

TEST(ScriptTest, ErrorsUseTheFileNameAsGiven) {
    // The folder part of the name is kept. "x" lacks an action as well, but the time is checked
    // first and so gives the message.
    const ScriptParseResult result = ParseScript("x", "runs/balance.txt");
    EXPECT_EQ(result.error, "runs/balance.txt:1: time must be a number, not 'x'");
}

}  // namespace
}  // namespace tk
