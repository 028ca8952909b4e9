/*
 * Converts a running script frame to and from its save-slot record. frameRecordOf copies a frame
 * into a FrameRecord, with or without its code, tokens and data. syncFrameRecord reads or writes
 * that record in one serializer pass, and the temporaries' strings are appended ahead of their
 * 12-byte table. restoreFrame fills a pushed frame either from the stored tables or by loading the
 * script by name.
 */
#include "script/frame_record.h"

#include <algorithm>
#include <cstring>

#include "saved/read_text_record.h"
#include "script/script_context.h"
#include "script/script_loader.h"

namespace qeli::script {

namespace {

constexpr size_t kMaxCodeWords = size_t(1) << 26;

// A temporary's 12-byte entry {kind, value, length}; a string's value is the offset of its bytes,
// written before the table with a zero and one more zero.
struct TemporaryEntry {
    Temporary temporary;
    // Set by syncTemporaries when saving: where this string's bytes were appended ahead of the
    // table.
    uint32_t textOffset = 0;
};

bool syncTemporary(saved::Serializer& serializer, TemporaryEntry& entry) {
    saved::Record r(serializer, 12, saved::Record::kNoSizeField);
    Temporary& t = entry.temporary;
    int32_t kind = int32_t(t.kind);
    r.i32(0, kind);
    // A stored kind other than 1 or 2 loads as Empty, and its value is still read at offset 4.
    t.kind = kind == 1 ? TemporaryKind::Integer : kind == 2 ? TemporaryKind::String : TemporaryKind::Empty;
    if (t.kind != TemporaryKind::String) {
        r.i32(4, t.value);
        return r.ok();
    }
    std::vector<uint8_t> bytes;
    if (r.saving()) {
        std::string text = t.text.value_or("");
        bytes.assign(text.begin(), text.end());
        bytes.resize(bytes.size() + 2, 0);
    }
    r.placedBlob(4, bytes, entry.textOffset);
    t.value = 0;
    // The loaded text ends at the first zero byte, so the two trailing zeros are cut, and so is
    // anything after an embedded zero; a string's value is then always 0.
    t.text = std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
    return r.ok();
}

void syncTemporaries(saved::Record& r, std::vector<Temporary>& temporaries) {
    std::vector<TemporaryEntry> entries;
    for (Temporary& t : temporaries) entries.push_back({t, 0});
    // Strings go out first, each followed by two zeros, ahead of the table that list writes at
    // field 64. On load, the list replaces every entry before the entries are moved back.
    if (r.saving()) {
        for (TemporaryEntry& e : entries) {
            if (e.temporary.kind != TemporaryKind::String) continue;
            std::string text = e.temporary.text.value_or("");
            e.textOffset = uint32_t(r.serializer().append(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
            uint8_t zeros[2] = {0, 0};
            r.serializer().append(zeros);
        }
    }
    r.list(64, entries, 1 << 16, syncTemporary);
    temporaries.clear();
    for (TemporaryEntry& e : entries) temporaries.push_back(std::move(e.temporary));
}

// The first word boundary at or after `position`: a command with its count and parameters is one
// unit, every other word one; past the end, the last boundary.
int32_t commandBoundary(const ScriptRecord& frame, int32_t position) {
    int32_t p = 0, last = 0;
    while (p < frame.codeLength() && p < position) {
        last = p;
        const Token* token = frame.token(frame.code[size_t(p)]);
        bool command = token && token->kind() == TokenType::Command && p + 1 < frame.codeLength();
        // Example: with code [C, 2, a, b, w], where C is a command, and position 3, p goes from 0
        // to 4, and 4 is returned. With [w, C, 9] and length 3, p jumps from 1 to 12, so last, 1,
        // is returned. A negative count counts as zero, and a command in the final word is one
        // word.
        p += command ? 2 + std::max(0, frame.code[size_t(p) + 1]) : 1;
    }
    return p <= frame.codeLength() ? p : last;
}

}  // namespace

bool syncFrameRecord(saved::Serializer& serializer, FrameRecord& f) {
    saved::Record r(serializer, 80);
    r.endMark(4);
    r.text(8, f.scriptName);
    r.words(16, f.code, kMaxCodeWords, 4);
    r.words(24, f.tokenWords, kMaxCodeWords, 16);
    r.blob(32, f.data);
    r.i32(40, f.currentPosition);
    r.i32(44, f.nextPosition);
    r.i32(48, f.pendingTarget);
    r.flag(52, f.targetPending);
    r.i32(56, f.skipLevel);
    r.flag(60, f.subMenuEnable);
    // Called between fields 60 and 72 because the temporaries' table is referenced at field 64 of
    // this same header.
    syncTemporaries(r, f.temporaries);
    r.flag(72, f.choiceIdSet);
    r.i32(76, f.choiceId);
    return r.ok();
}

FrameRecord frameRecordOf(const ScriptRecord& frame, bool withScriptData) {
    FrameRecord f;
    f.scriptName = frame.fileName;
    // Left out, code stays empty, which restoreFrame takes as the sign to load the script by name.
    if (withScriptData) {
        f.code = frame.code;
        for (const Token& t : frame.tokens) f.tokenWords.insert(f.tokenWords.end(), {t.type, t.nameOffset, t.valueOffset, t.aux});
        f.data.assign(frame.data.begin(), frame.data.end() - 1);
    }
    f.currentPosition = frame.currentPosition;
    f.nextPosition = frame.nextPosition;
    f.pendingTarget = frame.pendingTarget;
    f.targetPending = frame.targetPending;
    f.skipLevel = frame.skipLevel;
    f.subMenuEnable = frame.subMenuEnable != 0;
    f.temporaries = frame.temporaries;
    f.choiceIdSet = frame.choiceIdSet;
    f.choiceId = frame.choiceId;
    return f;
}

bool restoreFrame(ScriptContext& context, ScriptRecord& frame, const FrameRecord& f) {
    bool byName = f.code.empty();
    if (byName) {
        if (!loadScriptInto(context, frame, f.scriptName)) return false;
    } else {
        CompiledScript script;
        script.code = f.code;
        // A trailing group of fewer than four words is dropped.
        for (size_t i = 0; i + 3 < f.tokenWords.size(); i += 4) {
            Token token{f.tokenWords[i], f.tokenWords[i + 1], f.tokenWords[i + 2], f.tokenWords[i + 3]};
            // A command token's aux word caches its table row, which is resolved again here, as
            // the loader does: a save from another engine holds its own value there.
            if (token.kind() == TokenType::Command) token.aux = 0;
            script.tokens.push_back(token);
        }
        script.data = f.data;
        script.temporaryCount = int32_t(f.temporaries.size());
        frame.setTables(std::move(script));
        frame.fileName = f.scriptName;
        frame.readFlags = context.readText.flagsFor(f.scriptName, frame.codeLength());
    }
    // Both positions are clamped into [0, code length], whatever the record holds.
    frame.currentPosition = std::clamp(f.currentPosition, 0, frame.codeLength());
    frame.nextPosition = std::clamp(f.nextPosition, 0, frame.codeLength());
    if (byName) {
        const Token* at = frame.token(frame.currentPosition < frame.codeLength() ? frame.code[size_t(frame.currentPosition)] : -1);
        // A script read by name need not match the saved one. Unless the word there is a command,
        // the position moves to a command boundary, and next is set equal to current so that
        // command runs from its start.
        if (!at || at->kind() != TokenType::Command) frame.currentPosition = commandBoundary(frame, frame.currentPosition);
        frame.nextPosition = frame.currentPosition;
    }
    frame.pendingTarget = f.pendingTarget;
    frame.targetPending = f.targetPending;
    frame.skipLevel = f.skipLevel;
    frame.subMenuEnable = f.subMenuEnable;
    // A by-name load keeps the temporaries the loader set up when the record holds none.
    if (!f.temporaries.empty() || !byName) frame.temporaries = f.temporaries;
    frame.choiceIdSet = f.choiceIdSet;
    frame.choiceId = f.choiceId;
    return true;
}

}  // namespace qeli::script
