// How the graphic loader reports a picture it cannot use: a missing file is logged to `error.log`; a
// file that cannot be decoded is logged with the reason its reader gave and asks the player whether
// to retry.
#pragma once

#include <string_view>

namespace qeli::files {

enum class GraphicKind { Ordinary, AlphaMask };

// Appends "Graphic Access Error[name]" (or "AlphaGraphic ...") to error.log in the current folder.
void logGraphicAccessError(std::string_view name, GraphicKind kind);

// Appends "Graphic Decode Error[name] reason" (or "AlphaGraphic ...") to error.log.
void logGraphicDecodeError(std::string_view name, GraphicKind kind, std::string_view reason);

// The "File Access Error" box with code 1001 (alpha masks: 1002). True when the player chose Retry;
// Abort ends the process.
bool askRetryAfterDecodeFailure(std::string_view name, GraphicKind kind = GraphicKind::Ordinary);

}  // namespace qeli::files
