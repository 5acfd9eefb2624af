// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliMain.h"
#include "ExitCode.h"
#include "ListsiftCli.h"

#include <csignal>
#include <unistd.h>

namespace {

// The lists are mapped: one cut short by another program while it is read,
// or a read error on the way, raises SIGBUS on the bytes it cost. Said
// plainly instead of a crash; the outputs are left as they were.
void listChanged(int) {
    constexpr char kMessage[] = "listsift-cli: a list could not be read to its end\n";
    (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(ExitCode::Failed);
}

} // namespace

int main(int argc, char** argv) {
    struct sigaction action {};
    action.sa_handler = listChanged;
    ::sigaction(SIGBUS, &action, nullptr);
    return cliMain(argc, argv, "listsift-cli", runListsiftCli);
}
