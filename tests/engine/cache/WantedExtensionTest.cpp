// SPDX-License-Identifier: GPL-3.0-or-later
#include "cache/WantedExtension.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

struct WantedCase {
    const char* name;
    const char* extensions;
    const char* fileName;
    bool wanted;
};

TEST(WantedExtensionTest, Table) {
    const WantedCase cases[] = {
        {"cached page", "htm,txt", "index[1].htm", true},
        {"upper-case text file", "htm,txt", "TEXT.TXT", true},
        {"picture not listed", "htm,txt", "logo[1].gif", false},
        {"htm does not take html", "htm", "page.html", false},
        {"html takes html", "html", "page.html", true},
        {"html does not take htm", "html", "page.htm", false},
        {"upper-case item, lower-case name", "TXT", "a.txt", true},
        {"upper-case item, mixed-case name", "TXT", "A.Txt", true},
        {"empty list", "", "a.txt", false},
        {"empty list, name ending in a dot", "", "a.", false},
        {"trailing comma ignored", "htm,", "a.htm", true},
        {"trailing comma is no empty item", "htm,", "a.", false},
        {"empty item between commas takes a final dot", "htm,,txt", "name.", true},
        {"empty item between commas, later item still examined", "htm,,txt", "a.txt", true},
        {"blank after comma is part of the item", "htm, txt", "a.txt", false},
        {"star takes a name without extension", "htm,*", "index", true},
        {"star takes any extension", "*", "logo[1].gif", true},
        {"blank item matches only with the blank", "htm, txt", "a. txt", true},
        {"every item examined", "gif,jpg,png,xml", "feed.xml", true},
        {"the dot is required", "txt", "txt", false},
        {"whole extension only", "txt", "a.btxt", false},
        {"full path", "txt", "/home/u/.cache/Kelvane/inetcache/notes[1].txt", true},
        {"extension in a folder name only", "txt", "/x.txt/readme", false},
        {"two-part extension", "tar.gz", "backup.tar.gz", true},
        {"single comma is one empty item", ",", "a.", true},
        {"leading empty item", ",txt", "a.", true},
        {"bytes above ASCII compared exactly", "t\xc3\xa4t", "a.T\xc3\xa4T", true},
    };
    for (const WantedCase& c : cases)
        EXPECT_EQ(hasWantedExtension(c.fileName, c.extensions), c.wanted) << c.name;
}

} // namespace
} // namespace kel
