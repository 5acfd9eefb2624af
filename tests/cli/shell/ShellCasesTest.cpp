// SPDX-License-Identifier: GPL-3.0-or-later
// The programs as a shell user meets them, each case a short bash script
// whose transcript (what it echoes) is compared whole.
#include "TempTree.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kel {
namespace {

struct ShellCase {
    const char* name;
    std::string script;
    std::string transcript;
};

// Shared by every script: the programs, the inputs, and waits that end in a
// line of the transcript instead of hanging.
const char* const kPrologue = R"sh(
set -u
mailscan=)sh" MAILSCAN_CLI R"sh(
listsift=)sh" LISTSIFT_CLI R"sh(
printf 'Hi A@b.zz\n' > a.txt
seq 1 50000 | sed 's/.*/u&@big.zz/' > big.txt
# Until the file $1 exists.
waitfor() {
    for _ in $(seq 1000); do [ -e "$1" ] && return; sleep 0.01; done
    echo "never came: $1"
}
# Until process $1 sleeps writing to a full pipe or opening a FIFO.
blocked() {
    for _ in $(seq 1000); do
        case "$(cat /proc/$1/wchan 2>/dev/null)" in
        *pipe_write | wait_for_partner | fifo_open) return ;;
        esac
        sleep 0.01
    done
    echo "never blocked"
}
# Sends signal $2 to process $1 and tells its exit status, or "hung" when
# it outlives the signal by ten seconds (a blocked write never ends; a
# loaded machine or a sanitizer build may take a second or two).
stopwith() {
    kill -"$2" "$1"
    for _ in $(seq 1000); do kill -0 "$1" 2>/dev/null || break; sleep 0.01; done
    if kill -0 "$1" 2>/dev/null; then echo hung; kill -9 "$1"; fi
    wait "$1"
    echo "status $?"
}
# A reader of the FIFO $1 that never reads.
stall() {
    mkfifo "$1"
    sleep 60 <"$1" >/dev/null 2>&1 &
}
)sh";

// Runs the script in a fresh folder; its standard output.
std::string transcriptOf(const std::string& script) {
    test::TempTree tree;
    const std::string path = tree.write("case.sh", std::string(kPrologue) + script);
    const std::string command = "cd '" + tree.root().string() + "' && timeout 60 bash case.sh";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    ::pclose(pipe);
    return out;
}

void runCases(const std::vector<ShellCase>& cases) {
    for (const ShellCase& c : cases)
        EXPECT_EQ(transcriptOf(c.script), c.transcript) << c.name;
}

// A stop keeps the old -o file, saves --state and exits 130, also when it
// ends a write blocked on a reader that stopped reading, or the wait for a
// FIFO's reader.
TEST(ShellCases, AStopEndsTheRunAtOnceAndKeepsTheOldFile) {
    const std::string saved = R"sh([ -s st ] && echo "state saved"; cat err
)sh";
    runCases({
        {"mailscan-cli -o FILE, Ctrl-C while reading a stream",
         R"sh(printf 'old\r\n' > out.txt; mkfifo in
( exec 3>in; echo w@v.zz >&3; touch opened; exec sleep 60 ) >/dev/null 2>&1 &
$mailscan -q --state st -o out.txt in a.txt 2>err & m=$!
waitfor opened; sleep 0.1; stopwith $m INT; cat out.txt
)sh" + saved,
         "status 130\nold\r\nstate saved\nmailscan-cli: interrupted\n"},
        {"mailscan-cli, Ctrl-C in a write to a stalled pipe",
         R"sh(stall p; $mailscan -q --state st big.txt >p 2>err & m=$!
blocked $m; stopwith $m INT
)sh" + saved,
         "status 130\nstate saved\nmailscan-cli: interrupted\n"},
        {"mailscan-cli, SIGTERM in a write to a stalled pipe",
         R"sh(stall p; $mailscan -q --state st big.txt >p 2>err & m=$!
blocked $m; stopwith $m TERM
)sh" + saved,
         "status 130\nstate saved\nmailscan-cli: interrupted\n"},
        {"mailscan-cli -o FIFO with a stalled reader",
         R"sh(stall p; $mailscan -q --state st -o p big.txt 2>err & m=$!
blocked $m; stopwith $m INT
)sh" + saved,
         "status 130\nstate saved\nmailscan-cli: interrupted\n"},
        {"mailscan-cli -o FIFO, Ctrl-C while waiting for its reader",
         R"sh(mkfifo p; $mailscan -q -o p a.txt 2>err & m=$!
blocked $m; stopwith $m INT; cat err
)sh",
         "status 130\nmailscan-cli: interrupted\n"},
        {"listsift-cli, Ctrl-C in a write to a stalled pipe",
         R"sh(stall p; $listsift dedupe big.txt >p 2>err & m=$!
blocked $m; stopwith $m INT; cat err
)sh",
         "status 130\nlistsift-cli: interrupted\n"},
        {"listsift-cli -o FIFO with a stalled reader",
         R"sh(stall p; $listsift dedupe -o p big.txt 2>err & m=$!
blocked $m; stopwith $m TERM; cat err
)sh",
         "status 130\nlistsift-cli: interrupted\n"},
        {"listsift-cli -o FIFO, Ctrl-C while waiting for its reader",
         R"sh(mkfifo p; $listsift dedupe -o p a.txt 2>err & m=$!
blocked $m; stopwith $m INT; cat err
)sh",
         "status 130\nlistsift-cli: interrupted\n"},
    });
}

// A reader that goes away ends the run at once and silently, by SIGPIPE
// as grep does (a shell reports 141), the state saved.
TEST(ShellCases, AClosedPipeEndsTheRunSilently) {
    runCases({
        {"mailscan-cli FILE | head -1",
         R"sh($mailscan --state st big.txt 2>err | head -1; echo "status ${PIPESTATUS[0]}"
[ -s st ] && echo "state saved"; cat err
)sh",
         "u1@big.zz\nstatus 141\nstate saved\n"},
        {"an endless stream | mailscan-cli - | head -1",
         R"sh(seq 1 100000000 | sed 's/.*/u&@x.zz/' | $mailscan - 2>err | head -1
echo "status ${PIPESTATUS[2]}"; cat err
)sh",
         "u1@x.zz\nstatus 141\n"},
        {"listsift-cli dedupe FILE | head -1",
         R"sh($listsift dedupe big.txt 2>err | head -1; echo "status ${PIPESTATUS[0]}"; cat err
)sh",
         "u1@big.zz\nstatus 141\n"},
    });
}

// Given no route or list, the programs read a pipe on standard input, as
// grep does; on a terminal they keep the usage error.
TEST(ShellCases, StandardInputIsReadWhenNothingElseIsNamed) {
    runCases({
        {"a pipe into mailscan-cli",
         R"sh(printf 'x A@b.zz\n' | $mailscan -q; echo "status $?"
)sh",
         "a@b.zz\nstatus 0\n"},
        {"a pipe into listsift-cli dedupe",
         R"sh(printf 'a@x.zz\na@x.zz\nb@x.zz\n' | $listsift dedupe 2>/dev/null; echo "status $?"
)sh",
         "a@x.zz\nb@x.zz\nstatus 0\n"},
        {"mailscan-cli on a terminal",
         R"sh(script -qec "$mailscan -q" /dev/null </dev/null | tr -d '\r'; echo "status ${PIPESTATUS[0]}"
)sh",
         "mailscan-cli: Specify the directory to start with.\nstatus 2\n"},
        {"listsift-cli dedupe on a terminal",
         R"sh(script -qec "$listsift dedupe" /dev/null </dev/null | tr -d '\r'; echo "status ${PIPESTATUS[0]}"
)sh",
         "listsift-cli: dedupe needs at least one FILE\nTry 'listsift-cli --help'.\nstatus 2\n"},
    });
}

// --progress draws only on a terminal, and moves while one stream is read.
TEST(ShellCases, ProgressMovesAndDrawsOnlyOnATerminal) {
    runCases({
        {"into a file: nothing drawn",
         R"sh($mailscan -q --progress big.txt >/dev/null 2>err; wc -c <err
)sh",
         "0\n"},
        {"on a terminal, in the middle of a stream",
         R"sh(mkfifo in
( yes 'text a@b.zz' | head -c 2097152; touch sent; sleep 1 ) >in &
script -qec "$mailscan -q --progress in" /dev/null </dev/null >seen
grep -qE 'files 0, [12]\.[0-9] MiB, addresses 1,' seen && echo "drawn while the stream was read"
grep -c 'a@b.zz' seen
)sh",
         "drawn while the stream was read\n1\n"},
    });
}

} // namespace
} // namespace kel
