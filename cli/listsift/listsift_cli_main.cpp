// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliMain.h"
#include "ListsiftCli.h"

int main(int argc, char** argv) {
    return cliMain(argc, argv, "listsift-cli", runListsiftCli);
}
