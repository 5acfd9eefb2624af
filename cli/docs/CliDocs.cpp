// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliDocs.h"

namespace {

// Hyphens and backslashes get a backslash so roff prints them as they are, and newlines become
// spaces so the help stays on one input line: "--name" becomes "\-\-name".
std::string roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '-' || c == '\\')
            out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    // A line may not start with a roff control character.
    return !out.empty() && (out[0] == '.' || out[0] == '\'') ? "\\&" + out : out;
}

// The help's first line, for the completions' one-line descriptions.
std::string firstLine(const std::string& help) {
    // With no newline, find gives npos and the whole help is kept.
    return help.substr(0, help.find('\n'));
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    // The search goes on after the inserted text, so a replacement that holds what, such as "'"
    // into "'\''", is not searched again.
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// Inside '...' of a shell word.
std::string singleQuoted(const std::string& text) {
    // Each quote closes the word, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    return "'" + replaced(text, "'", "'\\''") + "'";
}

std::string functionName(const std::string& program) {
    // Hyphens cannot stand in the function name used here: "a-b" gives "_a_b".
    return "_" + replaced(program, "-", "_");
}

std::string joined(const std::vector<std::string>& words, const char* between) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : between) + w;
    return out;
}

// The short spelling comes first when the option has a letter.
std::vector<std::string> spellings(const CliOption& o) {
    std::vector<std::string> out;
    if (o.letter != 0)
        out.push_back(std::string("-") + o.letter);
    out.push_back(std::string("--") + o.name);
    return out;
}

const char* const kMadeBy = "made from the program's option table by cli-docs";

} // namespace

// Each option is a .TP paragraph: its spellings in bold joined by commas, its value's name in
// italics, then its help as the body.
std::string CliDocs::manOptions() const {
    std::string out;
    for (const CliOption& o : tool.options()) {
        out += ".TP\n";
        std::string line;
        for (const std::string& s : spellings(o))
            line += (line.empty() ? "" : ", ") + ("\\fB" + roff(s) + "\\fR");
        if (o.takesValue())
            line += " \\fI" + roff(o.value) + "\\fR";
        out += line + "\n" + roff(o.help) + "\n";
    }
    return out;
}

// The case on $prev completes an option's value: listed values through compgen, file names through
// _filedir, and for any other value nothing, by returning. File options share one branch, as do
// free ones.
std::string CliDocs::bash() const {
    const std::string& program = tool.program();
    std::vector<std::string> files, free;
    std::string choices;
    for (const CliOption& o : tool.options()) {
        if (!o.takesValue())
            continue;
        const std::string pattern = joined(spellings(o), " | ");
        if (!o.completedValues().empty())
            choices += "        " + pattern + ")\n            COMPREPLY=($(compgen -W " +
                       singleQuoted(o.completedValues()) +
                       " -- \"$cur\"))\n            return\n            ;;\n";
        else if (o.takesFile())
            files.push_back(pattern);
        else
            free.push_back(pattern);
    }
    std::string out = "# SPDX-License-Identifier: GPL-3.0-or-later\n# bash completion for " +
                      program + ", " + kMadeBy + "\n\n" + functionName(program) +
                      "() {\n    local cur prev words cword\n    _init_completion || return\n\n"
                      "    case $prev in\n";
    if (!files.empty())
        out += "        " + joined(files, " | ") +
               ")\n            _filedir\n            return\n"
               "            ;;\n";
    out += choices;
    if (!free.empty())
        out += "        " + joined(free, " | ") + ")\n            return\n            ;;\n";
    out += "    esac\n\n";

    std::vector<std::string> everywhere;
    // Options with no command belong to every command line.
    for (const CliOption& o : tool.options())
        if (o.command == nullptr)
            for (const std::string& s : spellings(o))
                everywhere.push_back(s);
    // Without commands, options are offered whenever the word starts with '-'.
    if (commands.empty()) {
        out += "    if [[ $cur == -* ]]; then\n        COMPREPLY=($(compgen -W " +
               singleQuoted(joined(everywhere, " ")) + " -- \"$cur\"))\n        return\n    fi\n";
    } else {
        // The command is the first word that is neither an option nor an
        // option's value.
        std::vector<std::string> valued;
        // A spelling that takes a value makes the loop skip the next word ((i++)), so a value is
        // never taken for the command.
        for (const CliOption& o : tool.options())
            if (o.takesValue())
                for (const std::string& s : spellings(o))
                    valued.push_back(s);
        out += "    local command=\"\" i\n    for ((i = 1; i < cword; i++)); do\n"
               "        case ${words[i]} in\n        " +
               joined(valued, " | ") +
               ") ((i++)) ;;\n        -*) ;;\n        *)\n"
               "            command=${words[i]}\n            break\n            ;;\n"
               "        esac\n    done\n\n    if [[ $cur == -* ]]; then\n        local options=" +
               singleQuoted(joined(everywhere, " ")) + "\n";
        // A command's own options are added once that command is on the line, or while none is
        // there yet.
        for (const CliOption& o : tool.options())
            if (o.command != nullptr)
                out += "        [[ $command == " + std::string(o.command) +
                       " || -z $command ]] && options+=" +
                       singleQuoted(" " + joined(spellings(o), " ")) + "\n";
        out += "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n        return\n"
               "    fi\n    if [[ -z $command ]]; then\n        COMPREPLY=($(compgen -W " +
               singleQuoted(joined(commands, " ")) + " -- \"$cur\"))\n        return\n    fi\n";
    }
    // Each operand word is matched by its first character, bare or after an opening quote.
    for (const std::string& word : operandWords) {
        // Offered once the word's first character is typed, quoted or not.
        const std::string first(1, word.front());
        // The backslash makes the first character literal in the glob. The word is single-quoted
        // twice, so the offered text carries its own quotes and goes onto the line quoted.
        out += "    if [[ $cur == \\" + first + "* || $cur == \\\"\\" + first +
               "* || $cur == \\'\\" + first + "* ]]; then\n        COMPREPLY=(" +
               singleQuoted(singleQuoted(word)) + ")\n        return\n    fi\n";
    }
    // With && the function is registered only if its definition succeeded; any other word falls
    // back to file names.
    out += "    _filedir\n} &&\n    complete -F " + functionName(program) + " " + program +
           "\n\n# ex: filetype=sh\n";
    return out;
}

// -s lets single-letter options be stacked; -S makes "--" end the options.
std::string CliDocs::zsh() const {
    const std::string& program = tool.program();
    std::string out = "#compdef " + program + "\n# SPDX-License-Identifier: GPL-3.0-or-later\n# " +
                      kMadeBy + "\n\n_arguments -s -S \\\n";
    // Brackets, colons and backslashes are special in an _arguments spec; quotes are then escaped
    // for the '...' the spec sits in.
    const auto escaped = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c == '[' || c == ']' || c == ':' || c == '\\')
                out += '\\';
            out += c;
        }
        return replaced(out, "'", "'\\''");
    };
    for (const CliOption& o : tool.options()) {
        std::string action;
        if (o.takesValue()) {
            const std::string values = o.completedValues();
            // The action is ":message:action": the listed values in parentheses, _files, or a
            // space, which shows the message with no candidates.
            action = ":" + escaped(o.value) + ":" +
                     (!values.empty() ? "(" + values + ")"
                      : o.takesFile() ? "_files"
                                      : " ");
        }
        const std::string description = "[" + escaped(firstLine(o.help)) + "]" + action;
        if (o.letter != 0) {
            // The exclusion list stops either spelling from being offered once one is on the line.
            // "-x+" takes its value attached or as the next word, "--name=" after "=" or as the
            // next word.
            const std::string exclusion = std::string("(-") + o.letter + " --" + o.name + ")";
            out += "    '" + exclusion + "'{-" + o.letter + (o.takesValue() ? "+" : "") + ",--" +
                   o.name + (o.takesValue() ? "=" : "") + "}'" + description + "' \\\n";
        } else {
            out += "    '--" + std::string(o.name) + (o.takesValue() ? "=" : "") + description +
                   "' \\\n";
        }
    }
    if (!commands.empty())
        out += "    '1:command:(" + joined(commands, " ") + ")' \\\n";
    std::string operand = "_files";
    if (!operandWords.empty()) {
        std::vector<std::string> quoted;
        for (const std::string& w : operandWords)
            quoted.push_back("\\\"" + escaped(w) + "\\\"");
        // The operand words are added with their double quotes, and -Q keeps compadd from quoting
        // them again.
        operand = "{_files; compadd -Q -- " + joined(quoted, " ") + "}";
    }
    out += "    '*:file:" + operand + "'\n";
    return out;
}

std::string CliDocs::fish() const {
    const std::string& program = tool.program();
    std::string out = "# SPDX-License-Identifier: GPL-3.0-or-later\n# fish completion for " +
                      program + ", " + kMadeBy + "\n\n";
    // __fish_use_subcommand offers the commands only while none is on the line yet.
    if (!commands.empty())
        out += "complete -c " + program + " -n __fish_use_subcommand -f -a " +
               singleQuoted(joined(commands, " ")) + "\n";
    for (const CliOption& o : tool.options()) {
        std::string line = "complete -c " + program;
        // A command's own options are offered only once that command has been seen.
        if (o.command != nullptr)
            line += " -n " + singleQuoted(std::string("__fish_seen_subcommand_from ") + o.command);
        if (o.letter != 0)
            line += std::string(" -s ") + o.letter;
        line += std::string(" -l ") + o.name;
        if (o.takesValue()) {
            const std::string values = o.completedValues();
            // -x takes a value without file names; -r -F takes a value that is a file.
            if (!values.empty())
                line += " -x -a " + singleQuoted(values);
            else if (o.takesFile())
                line += " -r -F";
            else
                line += " -x";
        }
        out += line + " -d " + singleQuoted(firstLine(o.help)) + "\n";
    }
    for (const std::string& word : operandWords)
        out += "complete -c " + program + " -a " + singleQuoted(singleQuoted(word)) + "\n";
    return out;
}
