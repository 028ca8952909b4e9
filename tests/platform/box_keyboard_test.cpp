// The keyboard in a message box, as in the system's boxes: the focus starts on the first button and
// wraps round, Enter and Space press the focused button, letters press their button, and Escape
// answers only boxes that have Cancel or OK alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/box_keyboard.h"

namespace qeli::platform {
namespace {

struct KeyCase {
    BoxButtons buttons;
    std::vector<BoxKey> keys;  // the last gives the answer, or none
    std::optional<BoxAnswer> answer;
    char letter = 0;
};

TEST(BoxKeyboard, KeysGiveTheSystemBoxesAnswers) {
    using enum BoxKey;
    const KeyCase cases[] = {
        {BoxButtons::OkCancel, {Enter}, BoxAnswer::Ok},
        {BoxButtons::OkCancel, {Next, Enter}, BoxAnswer::Cancel},
        {BoxButtons::OkCancel, {Next, Next, Space}, BoxAnswer::Ok},
        {BoxButtons::AbortRetryIgnore, {Previous, Enter}, BoxAnswer::Ignore},
        {BoxButtons::AbortRetryIgnore, {Next, Next, Next, Next, Enter}, BoxAnswer::Retry},
        {BoxButtons::RetryCancel, {Next, Previous, Enter}, BoxAnswer::Retry},
        {BoxButtons::Ok, {Escape}, BoxAnswer::Ok},
        {BoxButtons::OkCancel, {Escape}, BoxAnswer::Cancel},
        {BoxButtons::RetryCancel, {Escape}, BoxAnswer::Cancel},
        {BoxButtons::YesNo, {Escape}, std::nullopt},
        {BoxButtons::AbortRetryIgnore, {Escape}, std::nullopt},
        {BoxButtons::YesNo, {Letter}, BoxAnswer::No, 'n'},
        {BoxButtons::YesNo, {Letter}, BoxAnswer::Yes, 'Y'},
        {BoxButtons::AbortRetryIgnore, {Letter}, BoxAnswer::Retry, 'r'},
        {BoxButtons::OkCancel, {Letter}, std::nullopt, 'o'},
        {BoxButtons::YesNo, {Letter}, std::nullopt, 'a'},
    };
    for (const KeyCase& c : cases) {
        BoxKeyboard keyboard(c.buttons);
        std::optional<BoxAnswer> answer;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            answer = keyboard.press(c.keys[i], c.letter);
            if (i + 1 < c.keys.size()) {
                EXPECT_FALSE(answer) << buttonsName(c.buttons) << " key " << i;
            }
        }
        EXPECT_EQ(answer, c.answer) << buttonsName(c.buttons) << " after " << c.keys.size() << " keys";
    }
}

// Every button a box offers is one its answer may be, and Escape's answer too.
TEST(BoxKeyboard, FacesFitTheirBoxes) {
    for (BoxButtons buttons : {BoxButtons::Ok, BoxButtons::OkCancel, BoxButtons::YesNo, BoxButtons::RetryCancel,
                               BoxButtons::AbortRetryIgnore}) {
        for (const BoxButtonFace& face : boxButtonFaces(buttons)) EXPECT_TRUE(answerFits(buttons, face.answer)) << face.label;
        if (auto escape = escapeAnswer(buttons)) {
            EXPECT_TRUE(answerFits(buttons, *escape));
        }
    }
}

}  // namespace
}  // namespace qeli::platform
