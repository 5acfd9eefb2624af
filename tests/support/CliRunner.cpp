// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"

#include <sstream>

namespace kel::test {

CliOutcome runCli(const CliMain& main, const std::string& program, std::vector<std::string> args,
                  bool stop) {
    // program becomes argv[0]. args is taken by value, so the pointers from data() stay valid for
    // the whole call to main.
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    // The stop flag is fixed before main runs, as if a signal had already set it or never came.
    const std::atomic<bool> stopFlag{stop};
    const int code = main(static_cast<int>(args.size()), argv.data(), out, err, stopFlag);
    return {code, out.str(), err.str()};
}

} // namespace kel::test
