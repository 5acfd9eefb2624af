#include "ToolbarEntry.h"

namespace kel {

namespace {

QRect fromTwips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

ToolbarEntry entry(int index, ToolbarEntry::Kind kind, const char* caption, QRect geometry,
                 const char* hint, int underlineTarget = -1) {
    return {index, kind, QString::fromUtf8(caption), geometry, QString::fromUtf8(hint),
            underlineTarget};
}

std::array<ToolbarEntry, kToolbarButtons> makeEntries() {
    using K = ToolbarEntry::Kind;
    std::array<ToolbarEntry, kToolbarButtons> s;
    s[0] = entry(0, K::WindowButton, "Minimize", fromTwips(10740, 45, 210, 210), "");
    s[1] = entry(1, K::WindowButton, "Close", fromTwips(10995, 45, 210, 210), "");
    s[2] = entry(2, K::MenuItem, "SEARCH", fromTwips(2235, 465, 1605, 360), "", 2685);
    s[3] = entry(3, K::ArrowIcon, "Export the list of processed files",
                fromTwips(6120, 5295, 270, 360), "Export the list of processed files.");
    s[4] = entry(4, K::BarIcon, "Arrange emails in alphabetical order",
                fromTwips(6120, 6540, 270, 540), "Arrange emails in alphabetical order.");
    s[5] = entry(5, K::MenuItem, "CONTACT US", fromTwips(3855, 465, 2130, 360), "", 4560);
    s[6] = entry(6, K::MenuItem, "WEBSITE", fromTwips(6000, 465, 1620, 360), "", 6465);
    s[7] = entry(7, K::MenuItem, "HELP", fromTwips(7635, 465, 1065, 360), "", 7860);
    s[8] = entry(8, K::MenuItem, "ABOUT", fromTwips(8715, 465, 1245, 360), "", 9000);
    s[9] = entry(9, K::MenuItem, "QUIT", fromTwips(9975, 465, 1230, 360), "", 10230);
    s[10] = entry(10, K::ToolButton, "START", fromTwips(9675, 1470, 1530, 255),
                 "Start searching with keywords...");
    s[11] = entry(11, K::ToolButton, "STOP", fromTwips(10140, 4110, 1065, 255), "Stop searching...");
    s[12] = entry(12, K::ToolButton, "EXPORT", fromTwips(9795, 3450, 1410, 255),
                 "Export the result...");
    s[13] = entry(13, K::ToolButton, "RESUME", fromTwips(9585, 2130, 1620, 255),
                 "Resume the previous task.");
    s[14] = entry(14, K::ArrowIcon, "Import file list", fromTwips(8490, 3030, 270, 720),
                 "Import file list from txt files.");
    s[15] = entry(15, K::ToolButton, "CLEAR", fromTwips(9615, 2790, 1590, 255), "Clear all results.");
    s[16] = entry(16, K::QueueButton, "ADD SINGLE FILES", fromTwips(330, 3075, 2070, 285),
                 "Add some single files into the queue.");
    s[17] = entry(17, K::QueueButton, "ADD A DIRECTORY", fromTwips(330, 3405, 2070, 285),
                 "Add directories to the queue.");
    s[18] = entry(18, K::QueueButton, "DELETE SELECTED", fromTwips(330, 3735, 2070, 285),
                 "Delete selected directories/files from the queue.");
    s[19] = entry(19, K::ArrowIcon, "Import default file extension types",
                 fromTwips(8505, 1650, 285, 210), "Import default file extension types.");
    s[20] = entry(20, K::QueueButton, "INTERNET TEMP FILES", fromTwips(330, 2745, 2070, 285),
                 "Add Internet Temporary Files into the queue.");
    return s;
}

} // namespace

const std::array<ToolbarEntry, kToolbarButtons>& toolbarEntries() {
    static const std::array<ToolbarEntry, kToolbarButtons> entries = makeEntries();
    return entries;
}

} // namespace kel
