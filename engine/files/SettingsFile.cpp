// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SettingsFile.h"

#include "text/InputFile.h"
#include "text/LineEscape.h"
#include "text/LineReader.h"
#include "text/LineWriter.h"
#include "text/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kel {

namespace {

// Written as its own line to close each of the three lists.
constexpr std::string_view kEnd = "end";

// XDG_CONFIG_HOME is used only when it is an absolute path. Otherwise the folder is $HOME/.config,
// or "/.config" when HOME is unset.
std::string configHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

// Everything before the last slash. "/a" and a name without a slash both give the empty string,
// which ends makeFolders' climb.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Creates the folder and those above it; names the reason when it cannot.
IoStatus makeFolders(const std::string& folder) {
    if (folder.empty())
        return IoStatus::success();
    struct stat st {};
    // An existing path ends the climb. A folder succeeds, and anything else is reported as
    // ENOTDIR.
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? IoStatus::success()
                                   : IoStatus::fromErrno("Cannot create folder", folder, ENOTDIR);
    // Parents are created first, so folders are made from the top down.
    if (IoStatus parent = makeFolders(folderOf(folder)); !parent)
        return parent;
    // Each folder is created for its owner only. EEXIST counts as success because the folder may
    // appear between the stat and the mkdir.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return IoStatus::fromErrno("Cannot create folder", folder, errno);
    return IoStatus::success();
}

// Saves of earlier versions left "mxpl.dll.XXXXXX" when killed.
void removeOldTemporaries(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // For "/c/Kelvane/mxpl.dll" this scans "/c/Kelvane/" for regular files named "mxpl.dll." plus
    // exactly six characters.
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name(e->d_name);
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) || e->d_type != DT_REG)
            continue;
        const std::string_view tail = name.substr(prefix.size());
        // mkstemp's six letters and digits; a lower-case word such as
        // "backup" is a name someone gave.
        const bool random =
            tail.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
                std::string_view::npos &&
            tail.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos;
        if (random)
            stale.emplace_back(name);
    }
    // Names are collected first and unlinked only after the scan, relative to the scanned folder's
    // descriptor.
    for (const std::string& name : stale)
        ::unlinkat(::dirfd(dir.get()), name.c_str(), 0);
}

// Every failure carries the initial state, so a caller can use state whatever the outcome.
SettingsLoad failure(SettingsLoad::Outcome outcome, std::string message) {
    SettingsLoad result;
    result.outcome = outcome;
    result.state = SearchState::initial();
    result.message = std::move(message);
    return result;
}

} // namespace

std::string SettingsFile::defaultPath() {
    return configHome() + "/Kelvane/mxpl.dll";
}

SettingsLoad SettingsFile::read(const std::string& path, const std::string& programFolder) {
    using Outcome = SettingsLoad::Outcome;
    SettingsLoad result;
    result.state = SearchState::initial();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A missing file gives the Missing outcome with the initial state, not an error.
        if (errno == ENOENT)
            return result;
        return failure(Outcome::Unreadable,
                       IoStatus::fromErrno("Cannot open", path, errno).message);
    }
    if (!S_ISREG(st.st_mode))
        return failure(Outcome::Malformed, "Not a settings file: " + path);

    // Every settings file ends its last line: one that does not was cut.
    {
        InputFile file;
        if (file.open(path) != InputFile::Open::Ok)
            return failure(Outcome::Unreadable, file.status().message);
        // An empty file passes this check, since last starts as LF, and then loads with an empty
        // queue.
        char last = '\n';
        // Only the final byte is read, at offset size - 1.
        if (file.sizeAtOpen() > 0 && file.readAt(&last, 1, file.sizeAtOpen() - 1) != 1)
            return failure(Outcome::Unreadable, file.status().message);
        if (last != '\n')
            return failure(Outcome::Malformed, "Not a settings file (cut short): " + path);
    }
    LineReader reader;
    if (reader.open(path) != InputFile::Open::Ok)
        return failure(Outcome::Unreadable, reader.status().message);

    SearchState& state = result.state;
    // Any existing file empties the initial queue before its lines are read, even when it holds no
    // queue lines.
    state.queue.clear();
    bool binary = false;
    const auto next = [&](std::string_view& line) {
        if (!reader.next(line))
            return false;
        // No option text, path or address holds a NUL byte.
        binary |= std::memchr(line.data(), '\0', line.size()) != nullptr;
        return true;
    };
    std::string_view line;
    const auto readInto = [&](std::string& field) {
        // A missing line leaves the field at its default, so a file that ends early at a line end
        // still loads.
        if (next(line))
            field = unescapeLine(line);
    };
    readInto(state.options.extensions);
    for (std::string& filter : state.options.filters)
        readInto(filter);
    // Each list runs to an "end" line or the file's end. A file without any "end" line puts every
    // remaining line into the queue.
    while (next(line) && line != kEnd)
        state.queue.push_back(unescapeLine(line));
    while (next(line) && line != kEnd)
        state.processed.append(unescapeLine(line));
    while (next(line) && line != kEnd)
        state.results.append(unescapeLine(line));
    // Lines after the last folder are ignored.
    readInto(state.lastFolder);

    if (reader.failed())
        return failure(Outcome::Unreadable, reader.status().message);
    if (binary)
        return failure(Outcome::Malformed, "Not a settings file (binary data): " + path);
    if (state.lastFolder.empty())
        state.lastFolder = programFolder;
    result.outcome = Outcome::Loaded;
    return result;
}

SettingsLoad SettingsFile::loadChecked(const std::string& path, const std::string& programFolder) {
    SettingsLoad result = read(path, programFolder);
    if (!result.failed())
        return result;
    for (int n = 1; n < 1000; ++n) {
        // Tries path.bad, then path.bad.2, up to path.bad.999. lstat also counts a dangling
        // symbolic link as taken.
        const std::string aside =
            path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0)
            continue;
        // Never over an earlier one: each bad file is kept.
        if (::rename(path.c_str(), aside.c_str()) == 0)
            result.keptAs = aside;
        // Only the first free name is tried. A failed rename, or no free name at all, leaves
        // keptAs empty.
        break;
    }
    result.message += result.keptAs.empty()
                          ? "; it could not be kept aside and will be replaced at the next save."
                          : "; it is kept as " + result.keptAs + " and an empty state is used.";
    return result;
}

SearchState SettingsFile::load(const std::string& path, const std::string& programFolder,
                               IoStatus* status) {
    SettingsLoad result = loadChecked(path, programFolder);
    // The caller sees one status carrying the message, including where the file was kept.
    if (status != nullptr)
        *status = result.failed() ? IoStatus::failure(result.message) : IoStatus::success();
    // On failure this is the initial state.
    return std::move(result.state);
}

IoStatus SettingsFile::save(const std::string& path, const SearchState& state) {
    if (IoStatus made = makeFolders(folderOf(path)); !made)
        return made;
    std::error_code ec;
    // Old temporaries are looked for beside the resolved path, so a symbolic link's target folder
    // is the one cleaned. If resolving fails, the given path is used.
    const std::string target = std::filesystem::weakly_canonical(path, ec).string();
    removeOldTemporaries(ec ? path : target);

    LineWriter writer;
    if (IoStatus opened = writer.open(path); !opened)
        return opened;
    const auto write = [&](std::string_view value) {
        if (needsEscape(value))
            writer.writeLine(escapeLine(value));
        else
            writer.writeLine(value);
    };
    // Values go through the same escaping as the file list. The "end" markers are written
    // literally, and read compares lines with them before unescaping.
    write(state.options.extensions);
    for (const std::string& filter : state.options.filters)
        write(filter);
    for (const std::string& entry : state.queue)
        write(entry);
    writer.writeLine(kEnd);
    for (const std::string_view path : state.processed)
        write(path);
    writer.writeLine(kEnd);
    for (const std::string_view address : state.results)
        write(address);
    writer.writeLine(kEnd);
    write(state.lastFolder);
    return writer.commit();
}

} // namespace kel
