// Where the single-instance lock lives: a folder only this user can enter. The user's runtime folder
// when it is such a folder; else `qeli-UID` under the temporary folder; else a folder in the user's
// own state folder. A folder that another user owns, that others may enter, or that is not a plain
// folder (a symlink, a file) is never used: whoever made it could swap the lock file for a link.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace qeli::platform {

// Offers `use` the private candidates in order of preference (each created with mode 0700 when it is
// ours to create, and checked) until it returns true; false when none was taken.
bool usePrivateLockFolder(const std::function<bool(const std::string&)>& use);

// A folder of `owner` that nobody else can enter; `path` itself must not be a symlink.
bool isPrivateFolder(const std::string& path, uid_t owner);

}  // namespace qeli::platform
