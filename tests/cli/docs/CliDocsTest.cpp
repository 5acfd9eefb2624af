// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliDocs.h"

#include "ListsiftOptions.h"
#include "MailscanOptions.h"

#include <gtest/gtest.h>

namespace {

std::string roffed(const std::string& text) {
    // Each hyphen is written as "\-", roff's literal minus. For example, "--sort" becomes
    // "\-\-sort", which is how the page is searched.
    std::string out;
    for (const char c : text)
        out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

// Every option of both tools, with its letter and the values it takes, is
// in the manual page and in each shell's completion, whatever is added to
// the tables later.
TEST(CliDocs, EveryOptionOfTheTableIsInThePageAndTheCompletions) {
    for (const CliTool* tool : {&mailscanTool(), &listsiftTool()}) {
        const CliDocs docs{*tool, {}, {}};
        const std::string man = docs.manOptions(), bash = docs.bash(), zsh = docs.zsh(),
                          fish = docs.fish();
        for (const CliOption& o : tool->options()) {
            const std::string name = std::string("--") + o.name;
            SCOPED_TRACE(tool->program() + " " + name);
            // In the page, each long option appears in bold between \fB and \fR.
            EXPECT_NE(man.find("\\fB" + roffed(name) + "\\fR"), std::string::npos);
            EXPECT_NE(bash.find(name), std::string::npos);
            EXPECT_NE(zsh.find(name), std::string::npos);
            // The trailing space makes the match exact, so "-l sort " is not satisfied by a longer
            // name such as "-l sort-order".
            EXPECT_NE(fish.find(std::string(" -l ") + o.name + " "), std::string::npos);
            // A letter of 0 means the option has no short form, so there is nothing to look for.
            if (o.letter != 0) {
                EXPECT_NE(man.find(std::string("\\fB\\-") + o.letter + "\\fR"), std::string::npos);
                EXPECT_NE(bash.find(std::string(" -") + o.letter + " "), std::string::npos);
                EXPECT_NE(fish.find(std::string(" -s ") + o.letter + " "), std::string::npos);
            }
            // completedValues gives the fixed words an option takes, separated by spaces. It is
            // empty for free values such as a file name. Each shell has its own form for listing
            // them.
            if (const std::string values = o.completedValues(); !values.empty()) {
                EXPECT_NE(bash.find("compgen -W '" + values + "'"), std::string::npos);
                EXPECT_NE(zsh.find(":(" + values + ")'"), std::string::npos);
                EXPECT_NE(fish.find("-x -a '" + values + "'"), std::string::npos);
            }
        }
    }
}

TEST(CliDocs, TheValuesOfFormatLineEndingAndThreadsAreCompleted) {
    const auto values = [](const CliTool& tool, const char* name) {
        for (const CliOption& o : tool.options())
            if (std::string(o.name) == name)
                return o.completedValues();
        // The fallback text matches no expected value, so a renamed or removed option fails
        // instead of passing as empty.
        return std::string("no such option");
    };
    EXPECT_EQ(values(mailscanTool(), "format"), "text csv");
    EXPECT_EQ(values(mailscanTool(), "line-ending"), "lf crlf");
    EXPECT_EQ(values(listsiftTool(), "line-ending"), "lf crlf");
    // Only "1 2 4" is required, so more thread counts may be listed around it.
    EXPECT_NE(values(mailscanTool(), "threads").find("1 2 4"), std::string::npos);
    // output takes a file name, so it offers no fixed words.
    EXPECT_EQ(values(mailscanTool(), "output"), "");
}

} // namespace
