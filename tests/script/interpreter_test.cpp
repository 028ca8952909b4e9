/*
 * Tests the script interpreter by binding seven observing commands over the engine's command
 * table, building compiled scripts with QlsWriter, loading them onto the fixture's context and
 * running them. Five of the seven commands copy their name and parameters into g_seen through
 * record, so each test can check which commands ran, in what order and with which bound values.
 * Restart and ScriptExit set run flags instead, and StrOut advances text progress, to show how a
 * command steers the run loop. The fixture constructor clears both globals, so each test starts
 * with nothing recorded; tests that loop clear g_seen themselves.
 */
#include <gtest/gtest.h>

#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "support/engine_fixture.h"
#include "support/qls_writer.h"

namespace qeli::script {
namespace {

using testing::QlsWriter;

// What the observing commands saw, in order.
struct Seen {
    std::string command;
    // Copies of the bound parameters, with any text pointer moved into g_texts by record.
    std::vector<Param> params;
};
std::vector<Seen> g_seen;
// Backing store for the texts the observing commands copy out of their parameters.
std::deque<std::string> g_texts;

// Copies each parameter and, where it carries text, points it at a copy kept in g_texts. A deque
// keeps its earlier elements in place when it grows, so every pointer already stored in g_seen
// stays valid for the whole test. A null text stays null, which the tests use to see absent
// strings.
void record(const char* name, int32_t count, const Param* params) {
    Seen s{name, {}};
    for (int i = 0; i < count; ++i) {
        Param p = params[i];
        if (p.text) p.text = g_texts.emplace_back(p.text).c_str();
        s.params.push_back(p);
    }
    g_seen.push_back(std::move(s));
}

std::optional<CommandResult> Wait(ScriptContext&, int32_t count, const Param* params) {
    record("Wait", count, params);
    return std::nullopt;
}
std::optional<CommandResult> Random(ScriptContext&, int32_t count, const Param* params) {
    record("Random", count, params);
    // The fixed 42 lets a test tell, from a target's value, that this command's result was stored
    // there.
    return CommandResult::integer(42);
}
std::optional<CommandResult> NumberToString(ScriptContext&, int32_t count, const Param* params) {
    record("NumberToString", count, params);
    // The fixed "text" plays the same part for string targets.
    return CommandResult::string("text");
}
// Gives a result of kind 0; StoresResultsIntoEveryTargetKind shows an integer target receiving it
// as 0.
std::optional<CommandResult> Year(ScriptContext&, int32_t, const Param*) { return CommandResult::none(); }
std::optional<CommandResult> Restart(ScriptContext& context, int32_t, const Param*) {
    // Restart itself stops nothing; RestartEmptiesTheStackAfterSettling shows what the run loop
    // does once it sees this flag.
    context.run.restart = 1;
    return std::nullopt;
}
std::optional<CommandResult> ScriptExit(ScriptContext& context, int32_t, const Param*) {
    // The run loop answers this flag with RunResult::Stopped, before the next command.
    context.run.scriptExit = 1;
    return std::nullopt;
}
// Shows one more character of its text per run, as text output does.
std::optional<CommandResult> StrOut(ScriptContext& context, int32_t count, const Param* params) {
    record("StrOut", count, params);
    // With "abc" the interpreter calls StrOut three times before moving on, so it reruns the
    // command while the progress is short of the text.
    context.top()->textProgress[0] += 1;
    return std::nullopt;
}

std::optional<CommandResult> Seven(ScriptContext&, int32_t count, const Param* params) {
    record("Seven", count, params);
    // The 7 marks a form that was accepted and called, unlike the refusal values -1 and 0 used in
    // the counts test.
    return CommandResult::integer(7);
}

class Interpreter : public testing::EngineTest {
protected:
    Interpreter() {
        g_seen.clear();
        g_texts.clear();
        static constexpr CommandBinding kObservers[] = {
            {"Wait", Wait, "*"},           {"Random", Random, "*"},         {"NumberToString", NumberToString, "*"},
            {"Year", Year, "*"},           {"Restart", Restart, "*"},       {"ScriptExit", ScriptExit, "*"},
            {"StrOut", StrOut, "*"}};
        // The "*" form accepts any parameter count, unlike the forms "2", "1,3" and "0" in
        // CountsOutsideTheFormsCallNothingAndGiveTheRefusal. The test requires bind to return an
        // empty collection for these rows.
        EXPECT_TRUE(table.bind(kObservers).empty());
    }

    // Writes the script into the fixture folder and loads it onto the context stack. It returns
    // the record, so a test can set temporaries or cells before running.
    ScriptRecord& start(const QlsWriter& w, const std::string& name = "start.qls") {
        w.writeTo(folder.file(name));
        return loadScript(*context, name);
    }

    // Only the names, in call order, for comparing whole call sequences.
    std::vector<std::string> commandsSeen() const {
        std::vector<std::string> names;
        for (const auto& s : g_seen) names.push_back(s.command);
        return names;
    }
};

TEST_F(Interpreter, EmptyScriptIsPoppedWithoutRunningAnything) {
    start(QlsWriter{});
    // An empty script still gets a record, which the run pops, leaving the stack empty.
    EXPECT_EQ(run(*context), RunResult::Finished);
    EXPECT_TRUE(context->stack.empty());
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(Interpreter, UnknownCommandsArePassedOverWithTheirParameters) {
    QlsWriter w;
    w.call("wait", {w.intConstant(1), w.intConstant(2)});  // letter case differs: unknown
    w.call("NoSuchCommand", {w.intConstant(3)});
    w.call("Wait", {w.intConstant(4)});
    start(w);
    run(*context);
    // Only the exact-case Wait ran, and it saw 4. The unknown calls consumed their own parameters
    // instead of passing them on to the next call.
    ASSERT_EQ(commandsSeen(), std::vector<std::string>{"Wait"});
    EXPECT_EQ(g_seen[0].params[0].value, 4);
}

TEST_F(Interpreter, BindsEveryTokenType) {
    // 9999 and 65535 are the highest indexes that bind without a box; 10000 and 65536 show boxes
    // in the next test.
    system.globalFlags[9999] = 7;
    context->flags[65535] = 8;
    context->strings[3] = "three";
    context->generalString = "general";
    QlsWriter w;
    // A second token for temporary 0, typed IntTemporary. The untyped w.temporary(0) binds with
    // null text (p[11]), and this one binds the value 13 (p[12]).
    int32_t tmp = w.temporary(0, TokenType::IntTemporary);
    w.setTemporaryCount(1);
    w.call("Wait", {w.word("label"), w.intVariable("n", 11), w.intConstant(12), w.stringConstant("c"),
                    w.stringLiteral("l"), w.flagArray(false), w.stringVariable(kGeneralStringName),
                    w.flagElement(true, 9999), w.flagElement(false, 65535), w.stringElement(false, 3),
                    w.stringElement(true, 5), w.temporary(0), tmp, w.stringVariable(kTempGlobalStringName)});
    ScriptRecord& r = start(w);
    // Set after loading, because a freshly loaded record starts with its temporaries at 0.
    r.temporaries[0] = Temporary{TemporaryKind::Integer, 13, std::nullopt};
    run(*context);
    ASSERT_EQ(g_seen.size(), 1u);
    const auto& p = g_seen[0].params;
    EXPECT_STREQ(p[0].text, "label");
    EXPECT_EQ(p[1].value, 11);
    EXPECT_EQ(p[2].value, 12);
    EXPECT_STREQ(p[3].text, "c");
    EXPECT_STREQ(p[4].text, "l");
    EXPECT_EQ(p[5].type, TokenType::FlagArray);
    EXPECT_STREQ(p[6].text, "general");
    EXPECT_EQ(p[7].value, 7);
    EXPECT_EQ(p[8].value, 8);
    EXPECT_STREQ(p[9].text, "three");
    // A string used before it was set reads as empty and exists from then on.
    EXPECT_STREQ(p[10].text, "");
    EXPECT_TRUE(system.globalStrings[5].has_value());
    EXPECT_EQ(p[11].text, nullptr);
    EXPECT_EQ(p[12].value, 13);
    EXPECT_EQ(p[13].text, nullptr);  // absent special string
    // Every index here is in range, so no box may appear.
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

TEST_F(Interpreter, OutOfRangeIndexesShowTheirBoxesAndReadAsNothing) {
    QlsWriter w;
    w.call("Wait", {w.flagElement(true, 10000), w.flagElement(false, 65536), w.stringElement(true, -1),
                    w.stringElement(false, 70000)});
    start(w);
    run(*context);
    ASSERT_EQ(g_seen.size(), 1u);
    // An out-of-range flag binds as 0 and an out-of-range string as ""; the boxes come in
    // parameter order.
    EXPECT_EQ(g_seen[0].params[0].value, 0);
    EXPECT_STREQ(g_seen[0].params[3].text, "");
    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].request.caption, "GlobalFlag Out Of Area Error");
    EXPECT_EQ(boxes[0].request.text, "GlobalFlag Out Of Area\n\n  GlobalFlag[10000]");
    EXPECT_EQ(boxes[1].request.caption, "NomalFlag Out Of Area Error");
    EXPECT_EQ(boxes[1].request.text, "NomalFlag Out Of Area\n\n  Flag[65536]");
    EXPECT_EQ(boxes[2].request.caption, "GlobalString Out Of Area Error");
    EXPECT_EQ(boxes[2].request.text, "GlobalString Out Of Area\n\n  GlobalString[-1]");
    EXPECT_EQ(boxes[3].request.caption, "NomalFlag Out Of Area Error");
    EXPECT_EQ(boxes[3].request.text, "NomalString Out Of Area\n\n  String[70000]");
}

TEST_F(Interpreter, StoresResultsIntoEveryTargetKind) {
    QlsWriter w;
    int32_t constant = w.intConstant(1);
    // Assigning into a constant token overwrites that token's cell, so the Wait below sees 42
    // instead of 1.
    w.assign(constant, "Random", {});
    w.call("Wait", {constant});  // the changed cell is seen by later uses of the same token
    w.assign(w.flagElement(false, 5), "Random", {});
    w.assign(w.flagElement(true, 6), "Random", {});
    w.assign(w.stringElement(false, 7), "NumberToString", {});
    w.assign(w.stringVariable(kProtagonistName), "NumberToString", {});
    w.assign(w.stringVariable(kTempGlobalStringName), "Random", {});  // integers become decimal text
    int32_t tmp = w.temporary(0);
    // The temporary gets a string first and then an integer. The checks further down show that the
    // integer store makes its kind Integer, clears its text and keeps the token IntTemporary.
    w.assign(tmp, "NumberToString", {});
    w.assign(tmp, "Random", {});
    w.call("Wait", {tmp});
    int32_t kept = w.intVariable("kept", 3);
    w.assign(kept, "Year", {});  // a result of kind 0 still stores its 0
    w.setTemporaryCount(1);
    ScriptRecord& r = start(w);
    // A single step runs the whole script here; every assertion below depends on all the
    // assignments having run.
    ASSERT_TRUE(step(*context));
    EXPECT_EQ(g_seen[1].params[0].value, 42);
    EXPECT_EQ(context->flags[5], 42);
    EXPECT_EQ(system.globalFlags[6], 42);
    EXPECT_EQ(context->strings[7], "text");
    EXPECT_EQ(system.protagonist, "text");
    EXPECT_EQ(context->tempGlobalString, "42");
    EXPECT_EQ(r.temporaries[0].kind, TemporaryKind::Integer);
    EXPECT_FALSE(r.temporaries[0].text.has_value());
    EXPECT_EQ(r.tokens[static_cast<size_t>(tmp)].kind(), TokenType::IntTemporary);
    EXPECT_EQ(g_seen.back().params[0].value, 42);
    // The cell that held 3 now holds the 0 from Year's kind-0 result.
    EXPECT_EQ(r.cell(r.tokens[static_cast<size_t>(kept)].valueOffset), 0);
}

TEST_F(Interpreter, StoringOutOfRangeReportsFlagsAndDropsStringsSilently) {
    QlsWriter w;
    // Index -2 is below the flag range, so the store shows a box and stores nothing.
    w.assign(w.flagElement(false, -2), "Random", {});
    // GlobalString 10000 is past the range, and this store shows no box.
    w.assign(w.stringElement(true, 10000), "NumberToString", {});
    start(w);
    run(*context);
    auto boxes = platform::shownMessageBoxes();
    // Binding the string target is not a parameter, so only the Flag store shows its box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, "NomalFlag Out Of Area\n\n  Flag[-2]");
}

TEST_F(Interpreter, EmptyAssignmentLeavesTheTargetPending) {
    QlsWriter w;
    // An "=" with no command leaves Flag[1] pending, so the result of the next call, Random's 42,
    // lands there.
    w.assign(w.flagElement(false, 1), "=", {});
    w.call("Random", {});
    // A bare flag token also becomes pending, but the word after it clears it. The second Random's
    // 42 is therefore dropped and Flag[2] stays 0.
    w.emit(w.flagElement(false, 2));
    w.emit(w.word("label"));  // a word clears a pending target
    w.call("Random", {});
    start(w);
    run(*context);
    EXPECT_EQ(context->flags[1], 42);
    EXPECT_EQ(context->flags[2], 0);
}

TEST_F(Interpreter, MoreThan128ParametersShowTheOverflowBoxAndGoOn) {
    QlsWriter w;
    // 130 uses of one constant token, two past the parameter area.
    std::vector<int32_t> many(130, w.intConstant(5));
    w.call("Wait", many);
    w.call("Wait", {w.intConstant(6)});
    start(w);
    run(*context);
    ASSERT_EQ(g_seen.size(), 2u);
    // Only the first 128 are bound. The next call still binds its own 6, so the interpreter has
    // moved past all 130 parameters.
    EXPECT_EQ(g_seen[0].params.size(), 128u);
    EXPECT_EQ(g_seen[1].params[0].value, 6);
    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.caption, "Parameter Area OverFlow");
    EXPECT_EQ(boxes[0].request.text, "ParameterCount \n\n [130]");
}

TEST_F(Interpreter, CountsThatRunPastTheCodeBindWhatIsThere) {
    for (int32_t count : {5, -3}) {
        g_seen.clear();
        QlsWriter w;
        // A command token, then a raw count and one parameter. With 5 the count runs past the code
        // and only the one parameter that is there binds; with -3 none binds. The command is still
        // called once in both cases.
        int32_t wait = w.command("Wait");
        int32_t seven = w.intConstant(7);
        w.emit(wait);
        w.emit(count);
        w.emit(seven);
        start(w);
        run(*context);
        ASSERT_EQ(g_seen.size(), 1u) << count;
        EXPECT_EQ(g_seen[0].params.size(), count > 0 ? 1u : 0u) << count;
    }
}

TEST_F(Interpreter, CountsOutsideTheFormsCallNothingAndGiveTheRefusal) {
    static constexpr CommandBinding kRows[] = {
        {"sin", Seven, "2"}, {"cos", Seven, {"1,3", integerResult(-1)}}, {"tan", Seven, {"0", kEmptyResult}}};
    ASSERT_TRUE(table.bind(kRows).empty());
    QlsWriter w;
    int32_t one = w.intConstant(1);
    w.assign(w.flagElement(false, 1), "sin", {one});            // no result: the target keeps its value
    w.assign(w.flagElement(false, 2), "sin", {one, one});       // called
    w.assign(w.flagElement(false, 3), "cos", {one, one});       // the integer it refuses with
    w.assign(w.flagElement(false, 4), "cos", {one, one, one});  // called
    w.assign(w.flagElement(false, 5), "tan", {one});            // a result without a value stores 0
    // Flags 1 and 5 start at 5. Flag 1 keeping 5 shows sin's refusal stores nothing, and Flag 5
    // turning to 0 shows tan's refusal does store.
    context->flags[1] = context->flags[5] = 5;
    start(w);
    run(*context);
    // Traced: sin with one parameter keeps 5; sin with two gives 7; cos with two gives -1; cos
    // with three gives 7; tan gives 0.
    EXPECT_EQ(std::vector<int32_t>(context->flags.begin() + 1, context->flags.begin() + 6),
              (std::vector<int32_t>{5, 7, -1, 7, 0}));
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].params.size(), 2u);
    EXPECT_EQ(g_seen[1].params.size(), 3u);
}

TEST_F(Interpreter, CommandsWithoutImplementationAreCountedAndDoNothing) {
    QlsWriter w;
    int32_t one = w.intConstant(1);
    // KeyWait and LF are in the table but have no implementation. Each call adds one to
    // unhandledCommands at its table index: KeyWait twice (plain and assigned), LF once.
    // NoSuchCommand has no index and is not counted, so the total is 3.
    w.call("KeyWait", {});
    w.call("LF", {one});
    w.assign(w.flagElement(false, 1), "KeyWait", {one});
    w.call("NoSuchCommand", {});
    w.call("Wait", {one});
    context->flags[1] = 5;
    start(w);
    run(*context);
    // The assignment from the unimplemented KeyWait leaves Flag[1] at its 5.
    EXPECT_EQ(context->flags[1], 5);
    EXPECT_EQ(commandsSeen(), std::vector<std::string>{"Wait"});
    const auto& counts = context->unhandledCommands;
    EXPECT_EQ(counts[static_cast<size_t>(table.find("KeyWait"))], 2u);
    EXPECT_EQ(counts[static_cast<size_t>(table.find("LF"))], 1u);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), uint64_t{0}), 3u);
}

TEST_F(Interpreter, InterruptRunningPassesOverCommandsWithFlagZero) {
    QlsWriter w;
    w.call("Wait", {w.intConstant(1)});    // flag 0: passed over
    w.call("Random", {w.intConstant(2)});  // flag 1: runs
    start(w);
    // Set after loading and before the run starts.
    context->interruptRunning = 1;
    run(*context);
    EXPECT_EQ(commandsSeen(), std::vector<std::string>{"Random"});
}

TEST_F(Interpreter, TextOutputRunsAgainUntilItsTextIsOut) {
    QlsWriter w;
    w.call("StrOut", {w.stringLiteral("abc")});
    w.call("Wait", {});
    start(w);
    run(*context);
    EXPECT_EQ(commandsSeen(), (std::vector<std::string>{"StrOut", "StrOut", "StrOut", "Wait"}));
}

TEST_F(Interpreter, ElseJumpsOverItsBlockWhenReachedInNormalFlow) {
    QlsWriter w;
    // A closing brace followed by else and an opening brace. The opening brace's cell is set to
    // end, the position of the block's closing brace. An else reached in normal flow jumps there,
    // so only the second Wait runs.
    int32_t close = w.word("}");
    w.emit(close);
    w.emit(w.word("else"));
    int32_t open = w.word("{");
    w.emit(open);
    w.call("Wait", {w.intConstant(1)});
    int32_t end = w.position();
    w.emit(w.word("}"));
    w.call("Wait", {w.intConstant(2)});
    w.setCell(w.cellOf(open), end);
    start(w);
    run(*context);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].params[0].value, 2);
}

TEST_F(Interpreter, ReadFlagsRecordWhatRanBefore) {
    QlsWriter w;
    w.call("Wait", {});
    start(w);
    run(*context);
    // The first run of the file finds nothing read yet. After reloading the same file, its
    // commands show as read, because records of one file share their read flags.
    EXPECT_EQ(context->alreadyRead, 0);
    loadScript(*context, "start.qls");
    run(*context);
    EXPECT_EQ(context->alreadyRead, 1);
}

TEST_F(Interpreter, RestartEmptiesTheStackAfterSettling) {
    QlsWriter w;
    w.call("Restart", {});
    w.call("Wait", {});
    start(w);
    // Two records of the same script are stacked, and Restart empties both, so Wait never runs.
    loadScript(*context, "start.qls");
    uint64_t before = platform::elapsedMs();
    EXPECT_EQ(run(*context), RunResult::Finished);
    EXPECT_TRUE(context->stack.empty());
    EXPECT_TRUE(g_seen.empty());
    // The restart takes exactly 700 ms of virtual time.
    EXPECT_EQ(platform::elapsedMs() - before, 700u);
}

TEST_F(Interpreter, ScriptExitStopsTheRun) {
    QlsWriter w;
    w.call("ScriptExit", {w.intConstant(1)});
    w.call("Wait", {});
    start(w);
    EXPECT_EQ(run(*context), RunResult::Stopped);
    EXPECT_TRUE(g_seen.empty());
}

// Save slots that replace the stack with a script that only runs `Random`, or cannot read the slot.
struct FakeSlots : SaveSlots {
    // A false value makes load refuse the slot and leave the stack as it is.
    bool readable = true;
    // Each slot number load was asked for, in order.
    std::vector<int32_t> asked;
    bool load(ScriptContext& context, int32_t slot) override {
        asked.push_back(slot);
        if (!readable) return false;
        // Replaces the whole stack, so the interrupted script does not resume underneath.
        context.popAll();
        loadScript(context, "saved.qls");
        return true;
    }
    bool save(ScriptContext&, int32_t, const std::string&) override { return false; }
    void saveChoicePoint(ScriptContext&) override {}
    void saveBeforeSubMenu(ScriptContext&) override {}
    void requestMenuSave(int32_t, const std::string&) override {}
    void takeMenuSave(ScriptContext&) override {}
};

TEST_F(Interpreter, ALoadRequestReplacesTheStackOnlyWhenTheSlotIsRead) {
    QlsWriter saved;
    saved.call("Random", {});
    saved.writeTo(folder.file("saved.qls"));
    for (bool readable : {true, false}) {
        g_seen.clear();
        QlsWriter w;
        w.call("Wait", {});
        start(w);
        FakeSlots slots;
        slots.readable = readable;
        context->services.saves = &slots;
        // The slot is set before the request flag, so the run sees slot 3 when it takes the
        // request.
        context->run.loadSlot = 3;
        context->run.loadRequest = 1;
        EXPECT_EQ(run(*context), RunResult::Finished);
        // The slot is asked for exactly once, and the request is cleared whether or not it could
        // be read.
        EXPECT_EQ(slots.asked, std::vector<int32_t>{3});
        EXPECT_EQ(context->run.loadRequest.load(), 0);
        // A readable slot runs the saved script's Random in place of Wait; an unreadable one lets
        // the loaded script go on to its Wait.
        EXPECT_EQ(commandsSeen(), std::vector<std::string>{readable ? "Random" : "Wait"});
        // Cleared because slots is destroyed at the end of each loop pass.
        context->services.saves = nullptr;
    }
}

}  // namespace
}  // namespace qeli::script
