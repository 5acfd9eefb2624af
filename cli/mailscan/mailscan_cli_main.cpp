// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliMain.h"
#include "MailscanCli.h"
#include "cache/InternetCache.h"

int main(int argc, char** argv) {
    return cliMain(argc, argv, "mailscan-cli",
                   [](int argc, char** argv, std::ostream& out, std::ostream& err,
                      const std::atomic<bool>& stop) {
                       // The tool runs inside the shared cliMain frame under its own name. The
                       // lambda passes on the streams and the stop flag, and supplies
                       // kel::listCachedFiles to runMailscanCli.
                       return runMailscanCli(argc, argv, out, err, stop, kel::listCachedFiles);
                   });
}
