// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <cstddef>

namespace kel {

// The commands of the main window's toolbar, in the order of its table.
enum class ToolbarCommand {
    Minimize,
    Close,
    ShowTagline,
    ExportProcessed,
    SortResults,
    ContactUs,
    Website,
    Help,
    About,
    Quit,
    Start,
    Stop,
    Export,
    Resume,
    ImportFileList,
    Clear,
    AddFiles,
    AddFolder,
    DeleteSelected,
    DefaultExtensions,
    InternetTempFiles,
};

inline constexpr int kToolbarButtons = 21;
inline constexpr int kTwipsPerPixel = 15;

constexpr std::size_t indexOf(ToolbarCommand command) {
    return static_cast<std::size_t>(command);
}

// One toolbar button: what it looks like and what hovering it does. What a
// click runs is bound to its command by the window.
struct ToolbarEntry {
    enum class Kind {
        WindowButton, // minimize and close marks in the title area
        MenuItem,     // caption on the title band; hovering moves the underline
        ToolButton,   // caption on a light panel
        QueueButton,  // tool button with a small icon before the caption
        ArrowIcon,    // small arrow icon
        BarIcon       // small bar-graph icon
    };
    ToolbarCommand command = ToolbarCommand::Minimize;
    Kind kind = Kind::ToolButton;
    QString objectName;  // for tests and accessibility tools
    QString caption;     // also the accessible name
    QRect geometry;      // pixels, in the window's client area
    QString hint;        // status line text on hover, if any
    int underlineTarget; // twips, for menu items; -1 otherwise
};

// The whole toolbar, in command order.
const std::array<ToolbarEntry, kToolbarButtons>& toolbarEntries();
inline const ToolbarEntry& toolbarEntry(ToolbarCommand command) {
    return toolbarEntries()[indexOf(command)];
}

} // namespace kel
