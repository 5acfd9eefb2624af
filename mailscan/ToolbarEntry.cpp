// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolbarEntry.h"

#include <cassert>

namespace kel {

namespace {

// The table gives positions in twips. Each value is divided by kTwipsPerPixel with integer
// division, so any remainder is dropped.
QRect fromTwips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

// One table row in source form. Its C strings let the table hold QT_TRANSLATE_NOOP texts, which
// only mark them for extraction and stay English here; ToolbarButton translates them at run time
// under the same context.
struct Row {
    ToolbarCommand command;
    ToolbarEntry::Kind kind;
    const char* objectName;
    const char* caption;
    QRect geometry;
    const char* hint;
    // Every row that is not a menu item has -1 here. Menu items have a value that is kept as
    // written and is not passed through fromTwips.
    int underlineTarget;
};

std::array<ToolbarEntry, kToolbarButtons> makeEntries() {
    using C = ToolbarCommand;
    using K = ToolbarEntry::Kind;
    // Rows must stand in ToolbarCommand index order, not screen order. On screen, for example,
    // Minimize sits at x 10740 twips and Close at 10995, so the two 210-twip-wide buttons are 45
    // twips apart. A row out of place fails the assert below in debug builds; release builds do
    // not check the order.
    const Row rows[kToolbarButtons] = {
        {C::Minimize, K::WindowButton, "minimizeButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Minimize"), fromTwips(10740, 45, 210, 210), "",
         -1},
        {C::Close, K::WindowButton, "closeButton", QT_TRANSLATE_NOOP("kel::ToolbarButton", "Close"),
         fromTwips(10995, 45, 210, 210), "", -1},
        {C::ShowTagline, K::MenuItem, "searchMenu",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "SEARCH"), fromTwips(2235, 465, 1605, 360), "",
         2685},
        {C::ExportProcessed, K::ArrowIcon, "exportProcessedButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Export the list of processed files"),
         fromTwips(6120, 5295, 270, 360),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Export the list of processed files."), -1},
        {C::SortResults, K::BarIcon, "sortButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Arrange emails in alphabetical order"),
         fromTwips(6120, 6540, 270, 540),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Arrange emails in alphabetical order."), -1},
        {C::ContactUs, K::MenuItem, "contactMenu",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "CONTACT US"), fromTwips(3855, 465, 2130, 360), "",
         4560},
        {C::Website, K::MenuItem, "websiteMenu", QT_TRANSLATE_NOOP("kel::ToolbarButton", "WEBSITE"),
         fromTwips(6000, 465, 1620, 360), "", 6465},
        {C::Help, K::MenuItem, "helpMenu", QT_TRANSLATE_NOOP("kel::ToolbarButton", "HELP"),
         fromTwips(7635, 465, 1065, 360), "", 7860},
        {C::About, K::MenuItem, "aboutMenu", QT_TRANSLATE_NOOP("kel::ToolbarButton", "ABOUT"),
         fromTwips(8715, 465, 1245, 360), "", 9000},
        {C::Quit, K::MenuItem, "quitMenu", QT_TRANSLATE_NOOP("kel::ToolbarButton", "QUIT"),
         fromTwips(9975, 465, 1230, 360), "", 10230},
        {C::Start, K::ToolButton, "startButton", QT_TRANSLATE_NOOP("kel::ToolbarButton", "START"),
         fromTwips(9675, 1470, 1530, 255),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Start searching with keywords..."), -1},
        {C::Stop, K::ToolButton, "stopButton", QT_TRANSLATE_NOOP("kel::ToolbarButton", "STOP"),
         fromTwips(10140, 4110, 1065, 255),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Stop searching..."), -1},
        {C::Export, K::ToolButton, "exportButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "EXPORT"), fromTwips(9795, 3450, 1410, 255),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Export the result..."), -1},
        {C::Resume, K::ToolButton, "resumeButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "RESUME"), fromTwips(9585, 2130, 1620, 255),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Resume the previous task."), -1},
        {C::ImportFileList, K::ArrowIcon, "importFileListButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Import file list"),
         fromTwips(8490, 3030, 270, 720),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Import file list from txt files."), -1},
        {C::Clear, K::ToolButton, "clearButton", QT_TRANSLATE_NOOP("kel::ToolbarButton", "CLEAR"),
         fromTwips(9615, 2790, 1590, 255),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Clear all results."), -1},
        {C::AddFiles, K::QueueButton, "addFilesButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "ADD SINGLE FILES"),
         fromTwips(330, 3075, 2070, 285),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Add some single files into the queue."), -1},
        {C::AddFolder, K::QueueButton, "addFolderButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "ADD A DIRECTORY"),
         fromTwips(330, 3405, 2070, 285),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Add directories to the queue."), -1},
        {C::DeleteSelected, K::QueueButton, "deleteSelectedButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "DELETE SELECTED"),
         fromTwips(330, 3735, 2070, 285),
         QT_TRANSLATE_NOOP("kel::ToolbarButton",
                           "Delete selected directories/files from the queue."),
         -1},
        {C::DefaultExtensions, K::ArrowIcon, "defaultExtensionsButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Import default file extension types"),
         fromTwips(8505, 1650, 285, 210),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Import default file extension types."), -1},
        {C::InternetTempFiles, K::QueueButton, "internetTempFilesButton",
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "INTERNET TEMP FILES"),
         fromTwips(330, 2745, 2070, 285),
         QT_TRANSLATE_NOOP("kel::ToolbarButton", "Add Internet Temporary Files into the queue."),
         -1},
    };
    // Turns each row into a ToolbarEntry, converting the UTF-8 C strings into QStrings. Empty
    // hints become empty QStrings, so those buttons show their caption as the tooltip.
    std::array<ToolbarEntry, kToolbarButtons> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Row& r = rows[i];
        // indexOf gives a command's position in the array, and this is checked for every row.
        assert(indexOf(r.command) == i && "rows stand in command order");
        entries[i] = {r.command,
                      r.kind,
                      QString::fromUtf8(r.objectName),
                      QString::fromUtf8(r.caption),
                      r.geometry,
                      QString::fromUtf8(r.hint),
                      r.underlineTarget};
    }
    return entries;
}

} // namespace

// The entries are built once, on the first call. C++ makes the initialisation of a function-local
// static thread-safe, and the returned reference stays valid until the program ends.
const std::array<ToolbarEntry, kToolbarButtons>& toolbarEntries() {
    static const std::array<ToolbarEntry, kToolbarButtons> entries = makeEntries();
    return entries;
}

} // namespace kel
