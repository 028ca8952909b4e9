// The history view: the recorded pages shown again, in the history window one below the other or
// page by page in the text windows, scrolled with keys, the wheel, buttons and a scroll bar, with a
// voice icon beside each voiced page that replays its voice. The text windows come back exactly as
// they were when the player leaves it.
#pragma once

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::interaction {

class Interaction;

// `HistoryMode` and the history buttons: runs the view until the player leaves it. Nothing happens
// without a history window and with no page recorded.
void runHistoryView(script::ScriptContext& context, Interaction& interaction);

// The key wait's history button: the page on screen is recorded for the view, so that the player
// sees it as the newest, and taken out again afterwards; the page feed records it for good later.
void runHistoryViewOverPage(script::ScriptContext& context, Interaction& interaction);

}  // namespace qeli::interaction
