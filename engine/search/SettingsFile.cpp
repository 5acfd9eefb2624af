/*
 * Reads and writes the search state as lines: extensions, filters, queue, processed files,
 * results, then the last folder. Each list ends at a line "end". load starts from the initial
 * state and overwrites only what the file holds, and save writes through an atomic writer so that
 * the old file stays whole until commit.
 */
#include "search/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "text/LineReader.h"
#include "text/LineWriter.h"
#include "text/TextFile.h"

namespace kel {

namespace {

constexpr std::string_view kEnd = "end";

std::string configHome() {
    // XDG_CONFIG_HOME is used only when it is an absolute path.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    // Without HOME the folder becomes "/.config".
    return std::string(home != nullptr ? home : "") + "/.config";
}

} // namespace

std::string SettingsFile::defaultPath() { return configHome() + "/Kelvane/mxpl.dll"; }

SearchState SettingsFile::load(const std::string& path, const std::string& programFolder,
                               IoStatus* status) {
    SearchState state = SearchState::initial();
    if (status != nullptr)
        *status = IoStatus::success();
    if (!fileExists(path))
        return state;
    // An existing file replaces the initial queue, so the cache entry is queued only if the file
    // lists it.
    state.queue.clear();

    LineReader reader;
    reader.open(path);
    std::string_view line;
    // A missing line leaves the field at its default.
    const auto readInto = [&](std::string& field) {
        if (reader.next(line))
            field.assign(line);
    };
    readInto(state.options.extensions);
    for (std::string& filter : state.options.filters)
        readInto(filter);
    // A list ends at its "end" line or at the end of the file.
    while (reader.next(line) && line != kEnd)
        state.queue.emplace_back(line);
    while (reader.next(line) && line != kEnd)
        state.processed.append(std::string(line));
    while (reader.next(line) && line != kEnd)
        state.results.append(std::string(line));
    readInto(state.lastFolder);

    if (state.lastFolder.empty())
        state.lastFolder = programFolder;
    if (status != nullptr)
        *status = reader.status();
    return state;
}

IoStatus SettingsFile::save(const std::string& path, const SearchState& state) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    // A failure here is left for open to report.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);

    LineWriter writer;
    // The atomic mode is what keeps the old file whole until commit.
    if (IoStatus opened = writer.open(path, LineWriter::Mode::Atomic); !opened)
        return opened;
    writer.writeLine(state.options.extensions);
    for (const std::string& filter : state.options.filters)
        writer.writeLine(filter);
    for (const std::string& entry : state.queue)
        writer.writeLine(entry);
    writer.writeLine(kEnd);
    for (const std::string& path : state.processed.items())
        writer.writeLine(path);
    writer.writeLine(kEnd);
    for (const std::string& address : state.results.items())
        writer.writeLine(address);
    writer.writeLine(kEnd);
    writer.writeLine(state.lastFolder);
    return writer.commit();
}

} // namespace kel
