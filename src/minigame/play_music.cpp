// `GamePart_PlayMusic`: a round of the five-lane rhythm game on a layer set of its own. Notes scroll
// down the lanes with the music; the keys Z, S, X, D and C hit them; the characters beside the lanes
// react; the command returns the number of hits.
#include "minigame/play_music.h"

#include <array>
#include <memory>

#include "files/program_data.h"
#include "graphics/command_support.h"
#include "interaction/interaction.h"
#include "minigame/chart.h"
#include "minigame/round.h"
#include "minigame/scene.h"
#include "platform/clock.h"
#include "script/wait.h"
#include "sound/sound_play.h"

namespace qeli::minigame {

namespace {

using graphics::Layer;
using graphics::LayerLock;
using graphics::LayerSet;
using graphics::Sprite;
using script::CommandResult;
using script::Param;
using script::ScriptContext;

// Windows virtual-key codes for letters equal their uppercase ASCII, so these characters index
// keyDown directly. Lane i is played with kLaneKeys[i].
constexpr std::array<uint8_t, kLaneCount> kLaneKeys = {'Z', 'S', 'X', 'D', 'C'};
// The loop period. tick advances by this amount on each pass, however long the pass took.
constexpr uint32_t kTickMs = 10;
// The title layer holds the wait banner and later the bad-finish banner. The good layer holds the
// good banner and then the closing black screen.
constexpr int32_t kNoteLayer = 10, kTitleLayer = 20, kEffectLayer = 40, kGoodLayer = 100;
// These are the first numbers of two runs of five sheet layers, one per lane in lane order: note
// sheets 51 to 55 and character sheets 61 to 65.
constexpr int32_t kNoteSheets = 51, kCharacterSheets = 61;

struct Options {
    int32_t successBorder = -1;  // below 0: the chart's
    // playMusic raises values below 1 to 1 before the round uses them.
    int32_t divisor = 6;         // milliseconds per pixel of scrolling
    // For each lane, this switches the character to its alternative pictures, which are its normal
    // picture numbers plus 3: 0 becomes 3, 1 becomes 4 and 2 becomes 5.
    std::array<bool, kLaneCount> alternative{};
    // playMusic uses the chart's background for any value that is not above 0.
    int32_t background = 0;  // 0: the chart's
};

// The sprites of a round: each lane's notes, its character and its hit effect.
struct Board {
    // There is one entry per chart note, in the chart lane's order, so index n is the n the Round
    // uses in wasHit. An entry is null when its sprite could not be made.
    std::array<std::vector<Sprite*>, kLaneCount> notes;
    std::array<Sprite*, kLaneCount> characters{};
    std::array<Sprite*, kLaneCount> effects{};
};

Chart readChart(ScriptContext& c, const std::string& name) {
    auto bytes = c.files.read(name, files::LooseFileAccess::PromptLimited);
    // Without a chart the round has no length and ends at its first tick.
    return bytes ? parseChart(bytes->span()) : Chart{};
}

std::string backgroundName(int32_t number) {
    // Only 2 to 6 pick their own picture. For example, 0 (no BackGraphicType line) and 7 both load
    // minigame_bg01.png.
    const int32_t shown = number >= 2 && number <= 6 ? number : 1;
    return "system\\game\\minigame_bg0" + std::to_string(shown) + ".png";
}

// The background and the empty note field are drawn. The effect, note and character sheet layers
// are loaded only as cell sources for setUpBoard's sprites.
void loadStage(LayerSet& set, int32_t background) {
    static const char* const kNoteColours[kLaneCount] = {"red", "yellow", "white", "green", "blue"};
    static const char* const kCharacters[kLaneCount] = {"e", "d", "c", "b", "a"};
    loadLayer(set, 0, backgroundName(background), true);
    loadLayer(set, kNoteLayer, "system\\null.png", true);
    loadLayer(set, kEffectLayer, "system\\game\\minigame_effect.qlg", false);
    for (int32_t i = 0; i < kLaneCount; ++i) {
        loadLayer(set, kNoteSheets + i, std::string("system\\game\\minigame_button_") + kNoteColours[i] + ".qlg", false);
        loadLayer(set, kCharacterSheets + i, std::string("system\\game\\minigame_chara_") + kCharacters[i] + ".qlg", false);
    }
}

// A cell sprite of `sheet`'s graphic on `layer`; null when the sheet has no such character.
Sprite* addSprite(Layer& layer, const Layer* sheet, int32_t character, int32_t x, int32_t y, int32_t mode, bool visible) {
    auto sprite = std::make_unique<Sprite>();
    // With no sheet layer, or when startCells refuses the character, nothing is placed and the
    // caller stores null.
    if (!sheet || !sprite->startCells(&sheet->graphic, character, x, y, mode, visible)) return nullptr;
    sprite->type = graphics::SpriteType::Cell;
    Sprite* placed = sprite.get();
    // The pointer is taken before the unique_ptr is handed to the layer, and null is returned if
    // the layer does not accept the sprite.
    return layer.addSprite(sprite) ? placed : nullptr;
}

// A character changes picture only when its sheet has that picture.
void showPicture(Sprite* sprite, int32_t picture) {
    // The check uses the sprite's own source cell table, so a missing picture leaves the current
    // one showing. Null sprites are ignored.
    if (sprite && !sprite->sourceSurface->cellTable().character(picture).empty()) sprite->setCharacter(picture);
}

// This must run after loadStage, because layers 0 and kNoteLayer are dereferenced from find
// without a check.
Board setUpBoard(LayerSet& set, const Chart& chart, const Options& options) {
    static constexpr std::array<std::array<int32_t, 2>, kLaneCount> kCharacterAt = {
        {{9, 11}, {79, 151}, {9, 291}, {79, 431}, {9, 571}}};
    static constexpr std::array<std::array<int32_t, 2>, kLaneCount> kEffectAt = {
        {{447, 501}, {502, 492}, {558, 491}, {617, 492}, {670, 500}}};
    // The set's lock is held while the sprites are added, so other lock holders never see a
    // half-built board.
    LayerLock lock(set.lock());
    Board board;
    Layer& ground = *set.find(0);
    Layer& field = *set.find(kNoteLayer);
    for (int32_t lane = 0; lane < kLaneCount; ++lane) {
        const size_t i = size_t(lane);
        board.characters[i] = addSprite(ground, set.find(kCharacterSheets + lane), options.alternative[i] ? 3 : 0,
                                        kCharacterAt[i][0], kCharacterAt[i][1], 2, true);
        // Note sprites start hidden at x 610, at the field position that noteFieldY derives from
        // the note's time and the divisor. placeNotes shows them later.
        for (const Note& note : chart.lanes[i])
            board.notes[i].push_back(
                addSprite(field, set.find(kNoteSheets + lane), 0, 610, noteFieldY(lane, note.time, options.divisor), 2, false));
        // The effect starts hidden. A hit restarts it, visible, in showJudgements.
        board.effects[i] = addSprite(ground, set.find(kEffectLayer), 0, kEffectAt[i][0], kEffectAt[i][1], 4, false);
    }
    return board;
}

// The note field scrolls down with the music; each note is shown, on its lane's slant, while it is
// on the screen and not yet hit.
void placeNotes(LayerSet& set, const Board& board, const Round& round, int64_t elapsed, int32_t divisor) {
    // The caller holds the set's lock. The note layer must exist, since find's result is
    // dereferenced.
    Layer& field = *set.find(kNoteLayer);
    const int32_t fieldY = fieldPosition(elapsed, divisor);
    field.y = fieldY;
    for (int32_t lane = 0; lane < kLaneCount; ++lane) {
        const auto& notes = board.notes[size_t(lane)];
        for (size_t n = 0; n < notes.size(); ++n) {
            Sprite* note = notes[n];
            if (!note) continue;
            // A note's screen y is its y inside the field plus the field's offset. The sum is
            // taken in 64 bits so it cannot overflow.
            const int64_t y = int64_t{note->y} + fieldY;
            note->visible = y >= 1 && y <= 719 && !round.wasHit(lane, n);
            // x is recomputed from y on each tick, so a note slides along its lane's slant as it
            // falls.
            if (note->visible) note->x = laneX(lane, static_cast<int32_t>(y));
        }
    }
    set.invalidateAll();
}

// Only Miss and Hit change anything. A Miss shows picture 2, or 5 for an alternative lane. A Hit
// restarts the lane's effect and shows picture 1, or 4 for an alternative lane.
void showJudgements(const std::array<Judgement, kLaneCount>& judged, Board& board, const Options& options) {
    for (size_t lane = 0; lane < kLaneCount; ++lane) {
        const bool alternative = options.alternative[lane];
        if (judged[lane] == Judgement::Miss) showPicture(board.characters[lane], alternative ? 5 : 2);
        if (judged[lane] != Judgement::Hit) continue;
        if (Sprite* effect = board.effects[lane])
            effect->startCells(effect->sourceSurface, effect->character, effect->x, effect->y, effect->playMode, true);
        showPicture(board.characters[lane], alternative ? 4 : 1);
    }
}

std::array<bool, kLaneCount> keysDown(interaction::Interaction& in) {
    std::array<bool, kLaneCount> down{};
    // The key flags are atomics. They are read relaxed because each tick only samples their latest
    // values and orders nothing else by them.
    for (size_t i = 0; i < kLaneCount; ++i) down[i] = in.input.keyDown[kLaneKeys[i]].load(std::memory_order_relaxed);
    return down;
}

void startMusic(ScriptContext& c, const std::string& name) {
    sound::SoundManager& sounds = sound::soundOf(c);
    auto lock = sounds.guard();
    // Under the manager's guard, sound 1's objects are deleted, then sound 1 is created again and
    // the chart's file is loaded and played there.
    sounds.deleteAll(1);
    sound::SoundObject& music = sounds.getOrCreate(1);
    sounds.load(music, name);
    sounds.play(music);
}

// Every 10 ms until the music has played the chart's length or the run is interrupted.
int32_t playRound(ScriptContext& c, LayerSet& set, Board& board, const Chart& chart, const Options& options) {
    Round round(chart);
    // This is kept across ticks, so each tick's pressed() call sees the key states together with
    // whatever it kept from earlier ticks.
    LaneKeys keys;
    interaction::Interaction& in = interaction::interactionOf(c);
    startMusic(c, chart.soundFile);
    // The clock starts only after the music has been started, so elapsed runs alongside the track.
    const uint32_t start = platform::nowMs();
    for (uint32_t tick = start; !c.run.interrupted(); tick += kTickMs) {
        const int64_t elapsed = platform::nowMs() - start;
        if (elapsed > chart.totalTime) break;
        {
            LayerLock lock(set.lock());
            // Notes are placed before this tick is judged, so wasHit hides only notes hit on
            // earlier ticks. Both steps share one lock, so the drawn notes and the judgements
            // appear together.
            placeNotes(set, board, round, elapsed, options.divisor);
            showJudgements(round.judge(elapsed, keys.pressed(keysDown(in))), board, options);
        }
        script::WaitRule rule = script::WaitRule::forTime(tick, kTickMs);
        // This keeps skipping from ending the 10 ms waits early.
        rule.endOnSkipping = false;
        script::waitFor(c, rule);
    }
    return round.hits();
}

void finish(ScriptContext& c, LayerSet& set, int32_t hits, int32_t border) {
    // With a border of 0, every hit count of 0 or more is a success.
    if (hits < border) {
        Layer& bad = loadLayer(set, kTitleLayer, "SYSTEM\\game\\minigame_finish_bad.png", true);
        {
            LayerLock lock(set.lock());
            bad.transmittance = 100;
            // The banner starts one screen height above the view.
            bad.y = -720;
        }
        static constexpr std::array<std::array<int32_t, 2>, 5> kFall = {{{0, 300}, {-50, 100}, {0, 100}, {-10, 50}, {0, 50}}};
        // The banner falls to y 0 in 300 ms, then bounces: up to -50 and back, then up to -10 and
        // back, each step taking the given milliseconds.
        for (const auto& [y, ms] : kFall) moveTo(c, bad, y, ms);
    } else {
        fadeIn(c, [&] { loadLayer(set, kGoodLayer, "SYSTEM\\game\\minigame_finish_good.png", true); });
    }
    // The result banner stays up for 3 seconds before the fade to black on the good layer.
    sleepFor(c, 3000);
    fadeIn(c, [&] { loadLayer(set, kGoodLayer, "system\\black.png", true); });
}

int32_t playMusic(ScriptContext& c, const std::string& chartName, const Options& options) {
    Scene scene(c);
    LayerSet& set = scene.layers();
    // The screen fades to black while any music already in sound 1 fades out over 1000 ms. The
    // sound guard is held only inside this lambda.
    fadeIn(c, [&] {
        loadLayer(set, 0, "system\\black.png", true);
        auto lock = sound::soundOf(c).guard();
        if (sound::SoundObject* music = sound::soundOf(c).find(1)) sound::soundOf(c).fadeOutAndStop(*music, 1000);
    });
    Chart chart = readChart(c, chartName);
    Options applied = options;
    // A negative border from the script falls back to the chart's SuccessBorder.
    const int32_t border = options.successBorder >= 0 ? options.successBorder : chart.successBorder;
    applied.divisor = std::max(options.divisor, 1);
    const int32_t background = options.background > 0 ? options.background : chart.background;
    fadeIn(c, [&] { loadStage(set, background); });
    // The board is built only after loadStage has put the sheets in place, which setUpBoard needs.
    Board board = setUpBoard(set, chart, applied);

    Layer& title = loadLayer(set, kTitleLayer, "system\\game\\minigame_wait.png", true);
    {
        LayerLock lock(set.lock());
        title.transmittance = 500;
        title.y = -720;
    }
    moveTo(c, title, 0, 300);
    // After the click the banner leaves, and only then does playRound start the music and the
    // clock.
    waitForClick(c);
    moveTo(c, title, -720, 300);

    const int32_t hits = playRound(c, set, board, chart, applied);
    finish(c, set, hits, border);
    return hits;
}

std::optional<CommandResult> GamePart_PlayMusic(ScriptContext& c, int32_t n, const Param* p) {
    // Without a layer system the command does nothing and returns 0.
    if (!graphics::layersOf(c)) return CommandResult::integer(0);
    Options options;
    if (n >= 2) options.successBorder = p[1].value;
    if (n >= 3) options.divisor = p[2].value;
    // Parameters 4 to 8 set the alternative flag of lanes 0 to 4, and any non-zero value turns it
    // on. For example, n = 5 sets only lanes 0 and 1, and the rest stay off.
    for (int32_t i = 0; i < kLaneCount && n >= 4 + i; ++i) options.alternative[size_t(i)] = p[3 + i].value != 0;
    if (n >= 9) options.background = p[8].value;
    // p[0] is the chart file name. The command's result is the number of hits.
    return CommandResult::integer(playMusic(c, p[0].str(), options));
}

constexpr script::CommandBinding kRows[] = {
    {"GamePart_PlayMusic", GamePart_PlayMusic, "1-9"},
};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const script::CommandBinding> minigameCommandRows() { return kRows; }

}  // namespace qeli::minigame
