// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

int main(int argc, char** argv) {
    // Passes the arguments on unchanged; runKelvane's result becomes the exit status.
    return kel::runKelvane(argc, argv);
}
