// The commands that place the system buttons, the script's own areas and keys, the right-click
// sub-menu script and the mode icons (click_areas.h); the key wait, the choices and the history
// view build their selectors from what these store.
#include <algorithm>
#include <vector>

#include "interaction/area_definition.h"
#include "interaction/interaction.h"
#include "interaction/interaction_commands.h"

namespace qeli::interaction {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// An empty vector when n is 0, which parseAreaDefinition takes as disabling the area.
std::vector<int32_t> values(int32_t n, const Param* p) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < n; ++i) v.push_back(p[i].value);
    return v;
}

ClickAreas& areasOf(ScriptContext& c) { return interactionOf(c).clickAreas; }

// Each system area is written in place in ClickAreas. The command's name is passed so the count
// warning names the right command.
template <SystemArea Which>
std::optional<CommandResult> defineSystemArea(ScriptContext& c, int32_t n, const Param* p, std::string_view name) {
    parseAreaDefinition(areasOf(c)[Which], name, values(n, p));
    return std::nullopt;
}

// Each use defines a command function with the binding signature. #Name turns the function name
// into the string the warning shows, such as "AreaSetSkip".
#define QELI_SYSTEM_AREA_COMMAND(Name, Which)                                          \
    std::optional<CommandResult> Name(ScriptContext& c, int32_t n, const Param* p) { \
        return defineSystemArea<SystemArea::Which>(c, n, p, #Name);                  \
    }

QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryMode, HistoryMode)
QELI_SYSTEM_AREA_COMMAND(AreaSetSkip, Skip)
QELI_SYSTEM_AREA_COMMAND(AreaSetAlreadySkip, AlreadySkip)
QELI_SYSTEM_AREA_COMMAND(AreaSetAutoMode, AutoMode)
QELI_SYSTEM_AREA_COMMAND(AreaSetAutoModeExecute, AutoModeExecute)
QELI_SYSTEM_AREA_COMMAND(AreaSetWindowErase, WindowErase)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryNext, HistoryNext)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryPrev, HistoryPrev)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryPageNext, HistoryPageNext)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryPagePrev, HistoryPagePrev)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryLast, HistoryLast)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryHead, HistoryHead)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryExit, HistoryExit)
QELI_SYSTEM_AREA_COMMAND(AreaSetHistoryMouseR, HistoryMouseR)

#undef QELI_SYSTEM_AREA_COMMAND

// A scroll bar's rectangle is the thumb's travel: the image's height is added above and below.
std::optional<CommandResult> defineScrollBar(ScriptContext& c, SystemArea which, int32_t n, const Param* p,
                                             std::string_view name) {
    // With top 100, bottom 300 and imageY 20, the stored travel becomes 80 to 320.
    AreaDefinition& d = areasOf(c)[which];
    parseAreaDefinition(d, name, values(n, p));
    // With no parameters the rectangle was left untouched, so it must not be widened again.
    if (n == 0) return std::nullopt;
    d.rect.top -= d.imageY;
    d.rect.bottom += d.imageY;
    return std::nullopt;
}

std::optional<CommandResult> AreaSetHistoryScrollBarH(ScriptContext& c, int32_t n, const Param* p) {
    return defineScrollBar(c, SystemArea::HistoryScrollBarH, n, p, "AreaSetHistoryScrollBarH");
}

std::optional<CommandResult> AreaSetHistoryScrollBarV(ScriptContext& c, int32_t n, const Param* p) {
    return defineScrollBar(c, SystemArea::HistoryScrollBarV, n, p, "AreaSetHistoryScrollBarV");
}

std::optional<CommandResult> AreaSetHistoryPageSize(ScriptContext& c, int32_t n, const Param* p) {
    // Without parameters it only reads; the current size is returned either way.
    if (n >= 1) areasOf(c).historyPageSize = p[0].value;
    return CommandResult::integer(areasOf(c).historyPageSize);
}

std::optional<CommandResult> AreaSetSkipCheck(ScriptContext& c, int32_t, const Param*) {
    // 1 when the Skip button's definition is enabled, else 0.
    return CommandResult::integer(areasOf(c)[SystemArea::Skip].enabled ? 1 : 0);
}

std::optional<CommandResult> AreaSetAlreadySkipCheck(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(areasOf(c)[SystemArea::AlreadySkip].enabled ? 1 : 0);
}

// Id, then with seven or more parameters the script name and a definition from the third on.
UserArea& defineScriptArea(ScriptContext& c, int32_t n, const Param* p, std::string_view name) {
    // Disabled first, so fewer than seven parameters leave the area off with its old script. With
    // seven, the definition gets five values (rectangle only); with thirteen it gets the picture
    // form.
    UserArea& area = areasOf(c).userArea(p[0].value);
    area.area.enabled = false;
    if (n >= 7) {
        area.script = p[1].str();
        parseAreaDefinition(area.area, name, values(n - 2, p + 2));
    }
    return area;
}

std::optional<CommandResult> AreaSetMouseLeftScript(ScriptContext& c, int32_t n, const Param* p) {
    // Clearing the hover flag keeps the other flags; this area fires on a click.
    defineScriptArea(c, n, p, "AreaSetMouseLeftScript").flags &= ~user_area_flag::kHoverTriggered;
    return std::nullopt;
}

std::optional<CommandResult> AreaSetMouseAreaScript(ScriptContext& c, int32_t n, const Param* p) {
    // The hover flag makes this area fire as the mouse enters rather than on a click.
    defineScriptArea(c, n, p, "AreaSetMouseAreaScript").flags |= user_area_flag::kHoverTriggered;
    return std::nullopt;
}

// Keys only: the area's rectangle stays unset, so nothing is built from it.
std::optional<CommandResult> defineKeyScript(ScriptContext& c, int32_t n, const Param* p) {
    UserArea& area = areasOf(c).userArea(p[0].value);
    // Cleared before the count check, so fewer than five parameters leave an empty entry with no
    // keys.
    area.area = AreaDefinition{};
    area.flags = 0;
    area.keys.clear();
    if (n < 5) return std::nullopt;
    area.script = p[1].str();
    area.area.selectSound = p[2].value;
    area.area.disabledClickSound = p[3].value;
    // Keys come from parameters 4 to 6, so at most three: five parameters give one key, seven or
    // more give three.
    for (int32_t i = 4; i < std::min(n, 7); ++i) area.keys.push_back(p[i].value);
    return std::nullopt;
}

std::optional<CommandResult> AreaSetKeyInScript(ScriptContext& c, int32_t n, const Param* p) {
    return defineKeyScript(c, n, p);
}

std::optional<CommandResult> KeySetScript(ScriptContext& c, int32_t n, const Param* p) {
    return defineKeyScript(c, n, p);
}

// A hover picture: a script area without a script whose pointed picture is the focused one and
// whose sound plays as the mouse enters.
void defineIndication(ScriptContext& c, int32_t n, const Param* p, std::string_view name, uint32_t flags) {
    UserArea& area = areasOf(c).userArea(p[0].value);
    area.area.enabled = false;
    area.flags = flags;
    std::vector<int32_t> v = values(n, p);
    switch (n) {
    // Six parameters: the id is dropped and the rest are the layer and rectangle.
    case 6: v.erase(v.begin()); break;
    // Eleven parameters: the id is dropped and -1 is added as the disabled cell, giving the
    // 11-value picture form.
    case 11:
        v.erase(v.begin());
        v.push_back(-1);
        break;
    // Twelve parameters become the 14-value form: -1 as the disabled cell, the last parameter as
    // the focus sound, and no select or disabled-click sound.
    case 12: v = {v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], -1, v[11], -1, -1}; break;
    // Other counts warn with the area already disabled and its flags set; the script is kept.
    default: return showParameterCountMessage(name, n);
    }
    // No script, so the area only shows its picture and plays its sound.
    area.script.clear();
    parseAreaDefinition(area.area, name, v);
}

std::optional<CommandResult> AreaSetIndicate(ScriptContext& c, int32_t n, const Param* p) {
    defineIndication(c, n, p, "AreaSetIndicate", 0);
    return std::nullopt;
}

std::optional<CommandResult> AreaSetHistoryIndicate(ScriptContext& c, int32_t n, const Param* p) {
    defineIndication(c, n, p, "AreaSetHistoryIndicate", user_area_flag::kHistoryIndication);
    return std::nullopt;
}

// The right button opens this script in key waits; the popup menu is taken away meanwhile.
std::optional<CommandResult> SubMenuScript(ScriptContext& c, int32_t n, const Param* p) {
    ClickAreas& areas = areasOf(c);
    // An empty first parameter removes the script.
    const bool set = n >= 1 && p[0].str()[0] != '\0';
    areas.subMenuScript = set ? std::optional<std::string>(p[0].str()) : std::nullopt;
    // Only the low byte of the second parameter counts.
    areas.subMenuKeepsSounds = n >= 2 && (p[1].value & 0xFF) != 0;
    // Set by any call with a parameter, so an empty name clears the script but still takes the
    // menu; a call with none gives it back.
    areas.popupMenuTaken = n >= 1;
    // The flag is stored even without a window, though the menu is then not taken.
    if (c.services.window) c.services.window->takePopupMenu(areas.popupMenuTaken);
    return std::nullopt;
}

template <ModeIcon Which>
std::optional<CommandResult> setIcon(ScriptContext& c, const Param* p) {
    // Reads five parameters unchecked; the icon rows are bound with "5+".
    ModeIconSlot& slot = areasOf(c).icons[size_t(Which)];
    slot.layer = p[0].value;
    slot.x = p[1].value;
    slot.y = p[2].value;
    slot.imageLayer = p[3].value;
    slot.cell = p[4].value;
    return std::nullopt;
}

std::optional<CommandResult> IconSetAutoMode(ScriptContext& c, int32_t, const Param* p) {
    return setIcon<ModeIcon::Auto>(c, p);
}
std::optional<CommandResult> IconSetAlreadySkip(ScriptContext& c, int32_t, const Param* p) {
    return setIcon<ModeIcon::AlreadySkip>(c, p);
}
std::optional<CommandResult> IconSetSkip(ScriptContext& c, int32_t, const Param* p) {
    return setIcon<ModeIcon::Skip>(c, p);
}
std::optional<CommandResult> IconSetAlready(ScriptContext& c, int32_t, const Param* p) {
    return setIcon<ModeIcon::AlreadyRead>(c, p);
}

// The rows whose functions read p[0] without checking n are bound with "1+", and the icon rows
// with "5+"; "*" rows check n themselves.
constexpr script::CommandBinding kRows[] = {
    {"AreaSetHistoryMode", AreaSetHistoryMode, "*"},
    {"AreaSetSkip", AreaSetSkip, "*"},
    {"AreaSetAlreadySkip", AreaSetAlreadySkip, "*"},
    {"AreaSetAutoMode", AreaSetAutoMode, "*"},
    {"AreaSetAutoModeExecute", AreaSetAutoModeExecute, "*"},
    {"AreaSetWindowErase", AreaSetWindowErase, "*"},
    {"AreaSetHistoryNext", AreaSetHistoryNext, "*"},
    {"AreaSetHistoryPrev", AreaSetHistoryPrev, "*"},
    {"AreaSetHistoryPageNext", AreaSetHistoryPageNext, "*"},
    {"AreaSetHistoryPagePrev", AreaSetHistoryPagePrev, "*"},
    {"AreaSetHistoryPageSize", AreaSetHistoryPageSize, "*"},
    {"AreaSetHistoryLast", AreaSetHistoryLast, "*"},
    {"AreaSetHistoryHead", AreaSetHistoryHead, "*"},
    {"AreaSetHistoryExit", AreaSetHistoryExit, "*"},
    {"AreaSetHistoryMouseR", AreaSetHistoryMouseR, "*"},
    {"AreaSetHistoryIndicate", AreaSetHistoryIndicate, "1+"},
    {"AreaSetHistoryScrollBarH", AreaSetHistoryScrollBarH, "*"},
    {"AreaSetHistoryScrollBarV", AreaSetHistoryScrollBarV, "*"},
    {"AreaSetSkipCheck", AreaSetSkipCheck, "*"},
    {"AreaSetAlreadySkipCheck", AreaSetAlreadySkipCheck, "*"},
    {"AreaSetMouseLeftScript", AreaSetMouseLeftScript, "1+"},
    {"AreaSetIndicate", AreaSetIndicate, "1+"},
    {"AreaSetMouseAreaScript", AreaSetMouseAreaScript, "1+"},
    {"AreaSetKeyInScript", AreaSetKeyInScript, "1+"},
    {"KeySetScript", KeySetScript, "1+"},
    {"IconSetAutoMode", IconSetAutoMode, "5+"},
    {"IconSetAlreadySkip", IconSetAlreadySkip, "5+"},
    {"IconSetSkip", IconSetSkip, "5+"},
    {"IconSetAlready", IconSetAlready, "5+"},
    {"SubMenuScript", SubMenuScript, "*"},
};

}  // namespace

// A span over the static table, so it stays valid for the whole program.
std::span<const script::CommandBinding> clickAreaCommandRows() { return kRows; }

}  // namespace qeli::interaction
