// A script frame's record in a save slot: an 80-byte header, the script's name, its code stream,
// token table and data area (unless saves carry no script data: the script is then read again by
// name), the temporaries' strings and their 12-byte table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "saved/serializer.h"
#include "script/script_record.h"

namespace qeli::script {

struct ScriptContext;

struct FrameRecord {
    std::string scriptName;
    // Empty when the save carries no script data.
    std::vector<int32_t> code;
    std::vector<int32_t> tokenWords;  // four words per token
    std::vector<uint8_t> data;
    int32_t currentPosition = 0, nextPosition = 0;
    int32_t pendingTarget = 0;
    bool targetPending = false;
    int32_t skipLevel = 0;
    bool subMenuEnable = false;
    std::vector<Temporary> temporaries;
    bool choiceIdSet = false;
    int32_t choiceId = 0;
};

// One frame record where the serializer stands; false when its header was not whole.
bool syncFrameRecord(saved::Serializer& serializer, FrameRecord& record);

FrameRecord frameRecordOf(const ScriptRecord& frame, bool withScriptData);
// Fills a pushed frame from its record; a record without script data loads the script by name and
// moves the current position back to the start of the command it falls in. False when the script
// cannot be had.
bool restoreFrame(ScriptContext& context, ScriptRecord& frame, const FrameRecord& record);

}  // namespace qeli::script
