#include "app/game_window_requests.h"

#include "platform/message_box.h"

namespace qeli::app {

namespace {

bool confirmed(const char* question, platform::BoxIcon icon, bool topmost) {
    platform::MessageBoxRequest request{"確認", question, platform::BoxButtons::OkCancel, icon, topmost};
    return platform::showMessageBox(request) == platform::BoxAnswer::Ok;
}

}  // namespace

bool askReturnToTitle(script::RunControl& run, bool noQuestion) {
    if (!noQuestion && !confirmed("タイトルへ戻りますか？", platform::BoxIcon::None, false)) return false;
    run.requestRestart();
    return true;
}

bool askToQuit(script::RunControl& run) {
    // TODO: leave Direct3D full screen for the question and return to it afterwards, when the GPU
    // mode exists.
    if (!confirmed("終了します。よろしいですか？", platform::BoxIcon::Warning, true)) return false;
    run.stop(script::EndReason::Quit);
    return true;
}

}  // namespace qeli::app
