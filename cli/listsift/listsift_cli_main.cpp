// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliMain.h"
#include "ExitCode.h"
#include "ListsiftCli.h"

#include <csignal>
#include <unistd.h>

namespace {

// The lists are mapped: one cut short by another program while it is read
// raises SIGBUS on the bytes it lost. Said plainly instead of a crash.
void listChanged(int) {
    constexpr char kMessage[] = "listsift-cli: a list was cut short while it was read\n";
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
