// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ResultFilters.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

// One filter case: the four lists are passed together with the top-level-domain switch to the
// ResultFilters constructor. kept is what accept must return. The switch is off unless a case sets
// it.
struct Case {
    const char* name;
    std::array<std::string, 4> filters; // keep domains, remove domains, keep names, remove names
    std::string address;
    bool kept;
    bool knownTopLevelDomains = false;
};

// Each list is a comma-separated set of items, matched without regard to case. A domain item
// matches as an ending even inside a label, unless it starts with "@". Empty items are skipped,
// but an item holding a blank never matches. So a keep list of only commas or blanks rejects every
// address, while a remove list of commas removes nothing. An address passes only if all four lists
// let it through. Known top-level domains reject endings such as png, x or a single letter.
const std::vector<Case> kCases = {
    {"no filters", {}, "Jo@Cd.ZZ", true},
    {"keep domain plain ending", {"s1.zz", "", "", ""}, "jo@s1.zz", true},
    {"keep domain ending inside a label", {"s1.zz", "", "", ""}, "jo@xs1.zz", true},
    {"keep domain anchored by at", {"@s1.zz", "", "", ""}, "jo@xs1.zz", false},
    {"keep domain anchored by at, match", {"@s1.zz", "", "", ""}, "jo@s1.zz", true},
    {"keep domain ignores case", {"S1.ZZ", "", "", ""}, "Jo@S1.zz", true},
    {"keep domain no match", {"s1.zz", "", "", ""}, "jo@s2.zz", false},
    {"remove domain", {"", "zz", "", ""}, "jo@cd.zz", false},
    {"remove domain no match", {"", "zz", "", ""}, "jo@cd.yy", true},
    {"keep name in local part", {"", "", "sales", ""}, "sales1@cd.zz", true},
    {"keep name in domain", {"", "", "sales", ""}, "jo@sales.zz", true},
    {"keep name no match", {"", "", "sales", ""}, "jo@cd.zz", false},
    {"remove names second item", {"", "", "", "spam,subscribe"}, "subscribe@cd.zz", false},
    {"remove names first item", {"", "", "", "spam,subscribe"}, "nospam@cd.zz", false},
    {"item with blank never matches", {"s1.zz, s2.zz", "", "", ""}, "jo@s2.zz", false},
    {"first item still matches", {"s1.zz, s2.zz", "", "", ""}, "jo@s1.zz", true},
    {"keep list of commas rejects all", {",,", "", "", ""}, "jo@s1.zz", false},
    {"keep list of a blank rejects all", {" ", "", "", ""}, "jo@s1.zz", false},
    {"remove list of commas removes nothing", {"", ",", "", ","}, "jo@s1.zz", true},
    {"empty items skipped", {",s1.zz,,s2.zz,", "", "", ""}, "jo@s2.zz", true},
    {"item longer than address", {"averyveryverylongdomain.zz", "", "", ""}, "a@b.zz", false},
    {"all four must pass", {"zz", "s1.zz", "", ""}, "jo@s1.zz", false},
    {"names and domains together", {"zz", "", "jo", "bad"}, "jo@s1.zz", true},
    {"unknown top-level domain passes by default", {}, "logo@2x.png", true},
    {"known top-level domain", {}, "Jo@Cd.COM", true, true},
    {"country code under a second level", {}, "jo@cd.co.uk", true, true},
    {"new generic top-level domain", {}, "jo@cd.app", true, true},
    {"internationalized top-level domain", {}, "jo@cd.xn--p1ai", true, true},
    {"special-use example", {}, "jo@cd.example", true, true},
    {"special-use test", {}, "jo@cd.test", true, true},
    {"special-use invalid", {}, "jo@cd.invalid", true, true},
    {"special-use localhost", {}, "jo@cd.localhost", true, true},
    {"retina image name", {}, "logo@2x.png", false, true},
    {"retina image name webp", {}, "icon@3x.webp", false, true},
    {"package version", {}, "pnpm@7.x", false, true},
    {"package version of two labels", {}, "baz@2.x", false, true},
    {"one-letter labels", {}, "x@y.z", false, true},
    {"typo in the top-level domain", {}, "request@chanae.alphanet.c", false, true},
    {"a private suffix is no top-level domain", {}, "jo@cd.blogspot", false, true},
    {"lists still apply with known domains", {"", "", "", "spam"}, "spam@cd.com", false, true},
};

// accept takes the address by non-const reference and may change it, so each case scans its own
// copy with a fresh filter.
TEST(ResultFilters, KeepsAndDropsByTheFourLists) {
    for (const Case& c : kCases) {
        std::string address = c.address;
        EXPECT_EQ(ResultFilters(c.filters, c.knownTopLevelDomains).accept(address), c.kept)
            << c.name;
    }
}

// accept lowers the address in place whether it keeps it or drops it.
TEST(ResultFilters, LowerCasesTheAddressWhateverTheOutcome) {
    for (const Case& c : kCases) {
        std::string address = c.address;
        ResultFilters(c.filters, c.knownTopLevelDomains).accept(address);
        std::string expected = c.address;
        // The expected text is lowered with std::tolower on each byte; the cast through unsigned
        // char keeps bytes above 127 valid arguments.
        for (char& ch : expected)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(address, expected) << c.name;
    }
}

} // namespace
} // namespace kel
