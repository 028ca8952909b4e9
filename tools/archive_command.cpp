/*
 * Implements the `archive` sub-command for .qlc archives, where `run` picks `list`, `extract` or
 * `pack` by verb and argument count and anything else goes to `wrongArguments`. `list` and
 * `extract` both start from `openIndex`, which opens the archive and reads its index. `extract`
 * also records the identities of the archive and the standard streams in `OpenFiles`, maps each
 * entry name through `entryOutputComponents`, and hands the bytes to `writeFileBelow`, which
 * refuses to overwrite any of those identities. `pack` first collects and sorts every file below
 * the input folder, and only then opens the output and streams the members through an
 * `ArchiveWriter`. Every verb prints what it did on standard output and its errors on standard
 * error.
 */
#include "archive_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "archive_names.h"
#include "files/archive_writer.h"
#include "files/archives.h"
#include "files/name_folding.h"
#include "files/read_only_file.h"
#include "platform/file_system.h"
#include "platform/terminal_text.h"
#include "platform/text_encoding.h"

namespace qeli::tools {

namespace fs = std::filesystem;

namespace {

// An archive without one readable entry is no archive to the engine (the header has no signature).
std::optional<files::ArchiveIndex> openIndex(const std::string& archivePath, files::ReadOnlyFile& file) {
    // Covers a missing file as well as one that cannot be opened.
    if (!file.openPath(archivePath)) {
        std::fprintf(stderr, "qeli-tool: cannot open %s\n", archivePath.c_str());
        return std::nullopt;
    }
    files::ArchiveIndex index = files::readArchiveIndex(file);
    // An index with no entry is the only sign that a file is not an archive, because there is no
    // signature to test. The 200-byte text file in the tests fails here.
    if (index.entries().empty()) {
        std::fprintf(stderr, "qeli-tool: %s is not an archive: it has no index with a file the engine can read\n",
                     archivePath.c_str());
        return std::nullopt;
    }
    return index;
}

// Entry names are Shift-JIS on disk; they are converted to UTF-8 and then escaped, so control
// bytes in a name reach the terminal only in escaped form.
std::string shownName(const files::ArchiveEntry& entry) {
    return platform::escapeForTerminal(platform::cp932ToUtf8(entry.name));
}

// Prints entries in index order, duplicates included. It fails only when the index cannot be read.
int list(const std::string& archivePath) {
    files::ReadOnlyFile file;
    auto index = openIndex(archivePath, file);
    if (!index) return 1;
    for (const auto& entry : index->entries())
        std::printf("%10u %10u %s\n", entry.dataOffset, entry.dataSize, shownName(entry).c_str());
    return 0;
}

// The files this run has open and must never write over: the archive and the standard streams
// (which may be redirected into the output folder).
struct OpenFiles {
    // identities[i] and names[i] describe the same file. The protectedIndex that writeFileBelow
    // reports indexes into names.
    std::vector<platform::FileIdentity> identities;
    std::vector<std::string> names;

    // A file with no identity is left out of both vectors, which keeps them the same length and
    // aligned.
    void add(std::optional<platform::FileIdentity> identity, std::string name) {
        if (!identity) return;
        identities.push_back(*identity);
        names.push_back(std::move(name));
    }
};

// Entries are added in the order archive, stdin, stdout, stderr, but any of them may be missing,
// so a position in the list says nothing about which file it is.
OpenFiles openFiles(const files::ReadOnlyFile& archive, const std::string& archivePath) {
    OpenFiles open;
    open.add(archive.identity(), "the archive being read (" + archivePath + ")");
    open.add(platform::fileIdentity(stdin), "standard input");
    open.add(platform::fileIdentity(stdout), "standard output");
    open.add(platform::fileIdentity(stderr), "standard error");
    return open;
}

// Always returns false, so callers can write `return refuse(...)`.
bool refuse(const std::string& shown, const std::string& reason) {
    std::fprintf(stderr, "qeli-tool: refused %s: %s\n", shown.c_str(), reason.c_str());
    return false;
}

// Written gives true. Each refusal status gets its own reason. Failed falls out of the switch to a
// message built from the errno value in result.error.
bool reportWrite(const std::string& shown, const platform::WriteBelowResult& result, const OpenFiles& open) {
    switch (result.status) {
    case platform::WriteBelowStatus::Written: return true;
    case platform::WriteBelowStatus::SymbolicLink: return refuse(shown, "a symbolic link is in its way (not followed)");
    case platform::WriteBelowStatus::NotAFile: return refuse(shown, "something other than a plain file is in its place");
    case platform::WriteBelowStatus::Protected:
        return refuse(shown, "it would overwrite " + open.names[result.protectedIndex]);
    case platform::WriteBelowStatus::OtherLinks:
        return refuse(shown, "the file in its place has other names (hard links) that would change too");
    case platform::WriteBelowStatus::Failed: break;
    }
    std::fprintf(stderr, "qeli-tool: cannot write %s: %s\n", shown.c_str(), std::strerror(result.error));
    return false;
}

bool extractEntry(files::ReadOnlyFile& archive, const files::ArchiveEntry& entry, const fs::path& outputDir,
                  const OpenFiles& open) {
    std::string shown = platform::cp932ToUtf8(entry.name);
    auto components = entryOutputComponents(entry.name);
    // The name is checked before any data is read, so a name that is absolute, has a drive, has a
    // ".." component or is empty fails without touching the entry's bytes.
    if (!components) return refuse(shown, "it would be written outside " + outputDir.string());
    auto data = files::readArchiveEntry(archive, entry);
    // Null when the index points at bytes the archive file no longer holds; the message repeats
    // the index's size and offset.
    if (!data) {
        std::fprintf(stderr, "qeli-tool: cannot read %s: the archive no longer holds its %u bytes at offset %u\n",
                     shown.c_str(), entry.dataSize, entry.dataOffset);
        return false;
    }
    return reportWrite(shown, platform::writeFileBelow(outputDir, *components, data->span(), open.identities), open);
}

int extract(const std::string& archivePath, const fs::path& outputDir, std::span<const std::string> wanted) {
    files::ReadOnlyFile file;
    auto index = openIndex(archivePath, file);
    if (!index) return 1;
    OpenFiles open = openFiles(file, archivePath);
    std::error_code ec;
    fs::create_directories(outputDir, ec);
    int failures = 0, written = 0;
    // found[i] is set once wanted[i] matches any entry, so a requested name is reported missing at
    // most once.
    std::vector<bool> found(wanted.size());
    for (const auto& entry : index->entries()) {
        std::string shown = platform::cp932ToUtf8(entry.name);
        // Requested names are compared with the UTF-8 name exactly, byte for byte.
        auto asked = std::find(wanted.begin(), wanted.end(), shown);
        // An empty `wanted` means every entry is extracted.
        if (!wanted.empty() && asked == wanted.end()) continue;
        // The flag is set before the duplicate check, so a name counts as found even if this
        // particular entry is later skipped.
        if (asked != wanted.end()) found[static_cast<size_t>(asked - wanted.begin())] = true;
        // The engine only ever reads the first of several entries with one name.
        if (index->find(entry.name) != &entry) {
            std::fprintf(stderr, "qeli-tool: skipped %s: the engine reads an earlier entry of that name\n", shown.c_str());
            continue;
        }
        if (extractEntry(file, entry, outputDir, open)) ++written;
        else ++failures;
    }
    // Each requested name that matched nothing adds one failure. In the test, start.txt is written
    // and nothing.txt is missing: written 1, failures 1, exit code 1.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (!found[i]) {
            std::fprintf(stderr, "qeli-tool: %s is not in %s\n", wanted[i].c_str(), archivePath.c_str());
            ++failures;
        }
    // The summary is printed even when some entries failed, and uses the singular only when
    // exactly one file was written.
    std::printf("extracted %d file%s to %s\n", written, written == 1 ? "" : "s", outputDir.c_str());
    return failures ? 1 : 0;
}

struct PackMember {
    // The entry name as the engine looks it up, built from the path below the input folder.
    std::string name;  // Shift-JIS with backslashes
    // The file on disk whose bytes are stored under `name`.
    fs::path path;
};

// Every file below the folder with its archive name; false when a name has no Shift-JIS form.
bool collectMembers(const fs::path& inputDir, const fs::path& archivePath, std::vector<PackMember>& members) {
    std::error_code ec;
    // By identity, so that no other name (a link) of an existing archive is packed into it either.
    auto archive = platform::fileIdentity(archivePath);
    bool ok = true;
    // Uses the error_code overloads, so the walk stops at the first error instead of throwing;
    // that error is reported after the loop.
    for (fs::recursive_directory_iterator it(inputDir, ec), end; !ec && it != end; it.increment(ec)) {
        // Skips anything that is not a regular file, and skips the output archive itself, so
        // packing into a file inside the input folder does not add the archive to itself.
        if (!it->is_regular_file() || (archive && platform::fileIdentity(it->path()) == archive)) continue;
        // generic_string uses '/' between components; for example in/sub/b.txt becomes
        // "sub/b.txt", and entryNameOf turns that into the name sub\b.txt.
        std::string relative = it->path().lexically_relative(inputDir).generic_string();
        auto name = entryNameOf(relative);
        // The walk goes on after a name that cannot be encoded, so every such file is reported
        // before the call fails.
        if (!name) {
            std::fprintf(stderr, "qeli-tool: %s has no Shift-JIS spelling\n", relative.c_str());
            ok = false;
            continue;
        }
        members.push_back({std::move(*name), it->path()});
    }
    if (ec) {
        std::fprintf(stderr, "qeli-tool: cannot read %s\n", inputDir.c_str());
        return false;
    }
    // Sorting by the Shift-JIS bytes makes the member order independent of the order in which the
    // folder walk returns files.
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return ok;
}

int pack(const fs::path& inputDir, const std::string& archivePath) {
    std::vector<PackMember> members;
    // Nothing has been opened for writing yet, so a failed collection leaves no archive file
    // behind.
    if (!collectMembers(inputDir, archivePath, members)) return 1;
    // Returns before the output stream is created, which is why packing an empty folder creates no
    // file.
    if (members.empty()) {
        std::fprintf(stderr, "qeli-tool: %s holds no file to pack; nothing written\n", inputDir.c_str());
        return 1;
    }
    // Compares only neighbours in sorted order. It warns and still packs both files.
    for (size_t i = 1; i < members.size(); ++i)
        if (files::equalFoldedCp932(members[i - 1].name, members[i].name))
            std::fprintf(stderr, "qeli-tool: warning: %s and %s differ only in letter case; the engine finds the first\n",
                         members[i - 1].path.c_str(), members[i].path.c_str());
    // Truncates any existing file at the archive path.
    std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
    files::ArchiveWriter writer(out);
    for (const auto& member : members) {
        files::ReadOnlyFile file;
        std::optional<files::FileData> data;
        // `data` stays empty when the open fails, so the next check covers a failed open, a failed
        // read and a failed add alike.
        if (file.openPath(member.path)) data = file.readWhole();
        if (!data || !writer.add(member.name, data->span())) {
            std::fprintf(stderr, "qeli-tool: cannot add %s\n", member.path.c_str());
            return 1;
        }
    }
    // A failed finish is reported as failure to write the archive, with exit code 1.
    if (!writer.finish()) {
        std::fprintf(stderr, "qeli-tool: cannot write %s\n", archivePath.c_str());
        return 1;
    }
    std::printf("packed %zu file%s into %s\n", members.size(), members.size() == 1 ? "" : "s", archivePath.c_str());
    return 0;
}

// Each row gives a verb, its argument pattern and a description, for the help and usage text.
constexpr Verb kVerbs[] = {
    {"list", "ARCHIVE", "one line per entry: data offset, data size, name"},
    {"extract", "ARCHIVE OUTPUT_DIR [NAME...]", "write every entry (or the NAMEs, as list shows them) below OUTPUT_DIR"},
    {"pack", "INPUT_DIR ARCHIVE", "store every file below INPUT_DIR in a new archive"},
};

// args[0] is read without a check, so callers must pass at least the verb. The counts include the
// verb: list takes one operand, extract two or more (the rest are names), pack exactly two.
int run(std::span<const std::string> args) {
    const std::string& verb = args[0];
    if (verb == "list" && args.size() == 2) return list(args[1]);
    if (verb == "extract" && args.size() >= 3) return extract(args[1], args[2], args.subspan(3));
    if (verb == "pack" && args.size() == 3) return pack(args[1], args[2]);
    return wrongArguments(archiveSubCommand(), verb);
}

}  // namespace

// A function-local static, built once on the first call, that binds the name, summary, verbs and
// run.
const SubCommand& archiveSubCommand() {
    static const SubCommand command{"archive", ".qlc archives: list, extract, pack", kVerbs, run};
    return command;
}

}  // namespace qeli::tools
