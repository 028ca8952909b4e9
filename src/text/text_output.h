// The output step of `StrOut`, `StrOutNW`, `StrOutNWC` and `NameOut`: one unit of each text per
// run of the command (the interpreter runs it again while a text is incomplete), with the
// decision to show a text whole, already-read colouring, the character delay and its skipping.
#pragma once

#include <cstdint>
#include <span>

#include "script/command_table.h"
#include "script/script_context.h"
#include "text/text_layout.h"

namespace qeli::text {

enum class OutputKind {
    Timed,          // the text speed between characters
    NoWait,         // no delay
    NoWaitCentred,  // no delay, each text centred in its window's rectangle
};

// One step over the texts of `count` parameters: one text for the current text window, or pairs
// of layer number and text. `progress` holds each text's position (the top record's, or the
// caller's own).
// A run of the scripts begins: layer 10 is the current text window, and a text left half shown by
// the run before (interrupted by a restart) no longer holds the picture in its draw-stop.
void startRun(script::ScriptContext& context);

// What writing into a layer needs, with the page break of this engine.
TextWriter writerFor(script::ScriptContext& context);

void outputStep(script::ScriptContext& context, int32_t count, const script::Param* params, OutputKind kind,
                std::span<int32_t> progress);

}  // namespace qeli::text
