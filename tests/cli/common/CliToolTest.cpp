// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliTool.h"

#include "KelVersion.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

CliTool sampleTool() {
    // The three options cover a letter with a value, a long name whose help spans two lines, and a
    // name with a value that reaches past the help column.
    return CliTool("tool", "Product", "Usage: tool [options] FILE\n",
                   {
                       {.name = "output", .letter = 'o', .value = "FILE", .help = "where to"},
                       {.name = "sort", .help = "in order,\nignoring case"},
                       {.name = "a-spelling-too-long", .value = "VALUE", .help = "below it"},
                   },
                   "Exit status: 0 done.\n");
}

// The columns of the standard tools' --help: the help at column 25, its
// further lines under it, -h and --version last.
TEST(CliTool, MakesTheUsageFromItsTable) {
    // The help starts after 25 characters: two spaces, "-o, --output FILE" (17), then six spaces.
    // "--a-spelling-too-long VALUE" reaches past that column, so its help moves to the next line.
    // "--version" has no letter, so it is indented four more spaces to line up after "-h, ".
    EXPECT_EQ(sampleTool().usage(), "Usage: tool [options] FILE\n"
                                    "\n"
                                    "  -o, --output FILE      where to\n"
                                    "  --sort                 in order,\n"
                                    "                         ignoring case\n"
                                    "  --a-spelling-too-long VALUE\n"
                                    "                         below it\n"
                                    "  -h, --help             this text\n"
                                    "      --version          the program's name and version\n"
                                    "\n"
                                    "Exit status: 0 done.\n");
}

TEST(CliTool, TheOpeningSettlesHelpVersionAndUnreadableCommandLines) {
    const CliTool tool = sampleTool();
    const std::string usage = tool.usage();
    const std::string tryHelp = "Try 'tool --help'.\n";
    // An empty code means openingExit lets the run go on. out and err are what it writes to each
    // stream.
    struct Case {
        std::vector<std::string> args;
        std::optional<int> code;
        std::string out, err;
    };
    const std::vector<Case> cases = {
        {{"-h"}, 0, usage, ""},
        {{"x", "--help", "--version"}, 0, usage, ""},
        {{"--version"}, 0, std::string("tool (Product) ") + kel::kVersion + "\n", ""},
        {{"--help", "--bogus"}, 2, "", "tool: unknown option --bogus\n" + tryHelp},
        {{"--version=1"}, 2, "", "tool: option --version takes no value\n" + tryHelp},
        {{"-o"}, 2, "", "tool: option -o needs a value\n" + tryHelp},
        {{"-o", "f", "x"}, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The program's name becomes argv[0], as parse expects.
        args.insert(args.begin(), "tool");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // argv ends with a null pointer, as main's does. Its pointers point into args, which lives
        // until the end of this iteration.
        argv.push_back(nullptr);
        std::ostringstream out, err;
        const CliArgs parsed = tool.parse(static_cast<int>(args.size()), argv.data());
        EXPECT_EQ(tool.openingExit(parsed, out, err), c.code) << c.args.front();
        EXPECT_EQ(out.str(), c.out) << c.args.front();
        EXPECT_EQ(err.str(), c.err) << c.args.front();
    }
}

} // namespace
