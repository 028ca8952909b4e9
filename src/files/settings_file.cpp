/*
 * Reads default.ini through GameFiles into EngineSettings, then acts on what the text names.
 * readSettingsFile applies the text before anything else because the cursor names and the save
 * folder it uses next come from that text. Each cursor is loaded by its default name. The save
 * folder is checked on disk, and the player is asked before it is created.
 */
#include "files/settings_file.h"

#include "files/cursor_file.h"
#include "files/engine_settings.h"
#include "files/file_utilities.h"
#include "files/program_data.h"
#include "files/settings_text.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace qeli::files {

namespace {

void loadSettingsCursor(GameFiles& files, const std::string& defaultName, std::string& currentName,
                        std::shared_ptr<platform::Cursor>& cursor) {
    // An empty name (no cursor key in the file) or a cursor that fails to load leaves both the
    // cursor and its current name as they were.
    if (defaultName.empty()) return;
    if (auto loaded = loadCursorFile(files, defaultName)) {
        cursor = std::move(loaded);
        currentName = defaultName;
    }
}

// A save folder that does not exist is created when the player agrees.
void prepareSaveFolder(const std::string& folder) {
    if (folder.empty() || directoryExists(folder)) return;
    std::string shown = platform::cp932ToUtf8(folder);
    if (platform::showMessageBox("確認", shown + "が存在しません。フォルダを作成しますか？", platform::BoxButtons::OkCancel,
                                 platform::BoxIcon::Information) != platform::BoxAnswer::Ok)
        return;
    // A failed creation only shows the error box; readSettingsFile still returns true.
    if (!createDirectoryPath(folder))
        platform::showMessageBox("Error", "Directory Create Error [" + shown + "]", platform::BoxButtons::Ok,
                                 platform::BoxIcon::Error);
}

}  // namespace

bool readSettingsFile(GameFiles& files, EngineSettings& settings) {
    auto text = files.read("default.ini");
    if (!text) return false;
    applySettingsText(text->text(), settings);
    loadSettingsCursor(files, settings.normalCursorDefaultName, settings.normalCursorName,
                       settings.normalCursor);
    loadSettingsCursor(files, settings.selectCursorDefaultName, settings.selectCursorName,
                       settings.selectCursor);
    prepareSaveFolder(settings.saveFolder);
    return true;
}

}  // namespace qeli::files
