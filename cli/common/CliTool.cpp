// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliTool.h"

#include "ExitCode.h"
#include "KelVersion.h"

#include <ostream>

namespace {

// Where the help of every option starts, as in the standard tools' --help.
constexpr std::size_t kHelpColumn = 25;

// Example: letter 'o', name "output" and value "FILE" spell "  -o, --output FILE", 19 characters.
// That is padded with 6 spaces to column 25. A spelling of 24 or more characters puts the help on
// its own line instead.
std::string optionLines(const CliOption& option) {
    std::string spelled = "  ";
    if (option.letter != 0)
        spelled += std::string("-") + option.letter + ", ";
    else if (option.alignWithLetters)
        spelled += "    ";
    spelled += std::string("--") + option.name;
    if (option.takesValue())
        spelled += std::string(" ") + option.value;
    // A spelling too long for its column puts the help on the next line.
    std::string lines = spelled.size() + 2 <= kHelpColumn
                            ? spelled + std::string(kHelpColumn - spelled.size(), ' ')
                            : spelled + '\n' + std::string(kHelpColumn, ' ');
    // Each newline in the help is followed by 25 spaces, so continuation lines line up under the
    // first.
    for (const char c : option.help) {
        lines += c;
        if (c == '\n')
            lines += std::string(kHelpColumn, ' ');
    }
    return lines + '\n';
}

} // namespace

// Explicit choices win. Otherwise "text|csv" becomes "text csv", and a value without '|', such as
// "FILE", gives an empty string.
std::string CliOption::completedValues() const {
    if (choices != nullptr)
        return choices;
    std::string values = value != nullptr ? value : "";
    if (values.find('|') == std::string::npos)
        return {};
    for (char& c : values)
        if (c == '|')
            c = ' ';
    return values;
}

CliTool::CliTool(std::string program, std::string product, std::string synopsis,
                 std::vector<CliOption> options, std::string epilogue)
    : m_program(std::move(program)), m_product(std::move(product)), m_synopsis(std::move(synopsis)),
      m_options(std::move(options)), m_epilogue(std::move(epilogue)) {
    // Appended after the tool's own options, so help and version are parsed like them and listed
    // last in --help.
    m_options.push_back({.name = "help", .letter = 'h', .help = "this text"});
    m_options.push_back(
        {.name = "version", .help = "the program's name and version", .alignWithLetters = true});
}

CliArgs CliTool::parse(int argc, char** argv) const {
    return CliArgs(argc, argv, m_options);
}

// A parse error is checked first, so a bad command line returns Trouble even when --help is
// present. --help wins over --version, both return Done, and nullopt tells the tool to go on.
std::optional<int> CliTool::openingExit(const CliArgs& args, std::ostream& out,
                                        std::ostream& err) const {
    if (!args.ok())
        return usageError(err, args.error());
    if (args.has("help")) {
        out << usage();
        return ExitCode::Done;
    }
    if (args.has("version")) {
        out << m_program << " (" << m_product << ") " << kel::kVersion << "\n";
        return ExitCode::Done;
    }
    return std::nullopt;
}

std::string CliTool::usage() const {
    std::string text = m_synopsis + '\n';
    for (const CliOption& option : m_options)
        text += optionLines(option);
    // A blank line separates the option list from the epilogue.
    return text + '\n' + m_epilogue;
}

// Always returns Trouble after printing the message and a pointer to --help.
int CliTool::usageError(std::ostream& err, std::string_view message) const {
    err << m_program << ": " << message << "\nTry '" << m_program << " --help'.\n";
    return ExitCode::Trouble;
}

void CliTool::complain(std::ostream& err, std::string_view message) const {
    err << m_program << ": " << message << "\n";
}
