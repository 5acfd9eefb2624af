#pragma once

#include <QRect>
#include <QString>
#include <array>

namespace kel {

// What a toolbar button looks like and what hovering it does.
struct ToolbarEntry {
    enum class Kind {
        WindowButton, // minimize and close marks in the title area
        MenuItem,     // caption on the title band; hovering moves the underline
        ToolButton,   // caption on a light panel
        QueueButton,  // tool button with a small icon before the caption
        ArrowIcon,    // small arrow icon
        BarIcon       // small bar-graph icon
    };

    int index = 0;
    Kind kind = Kind::ToolButton;
    QString caption;     // also the accessible name
    QRect geometry;      // pixels, in the window's client area
    QString hint;        // status line text on hover, if any
    int underlineTarget; // twips, for menu items; -1 otherwise
};

inline constexpr int kToolbarButtons = 21;
inline constexpr int kTwipsPerPixel = 15;

// The 21 buttons, by index.
const std::array<ToolbarEntry, kToolbarButtons>& toolbarEntries();

} // namespace kel
