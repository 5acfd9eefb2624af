#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/bin/mailscan ]; then
  exec build/bin/mailscan "$@"
fi
exec build/bin/mailscan-cli --help
