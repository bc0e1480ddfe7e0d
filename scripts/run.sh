#!/usr/bin/env bash
# Installs what is missing, builds, and starts the analyzer in the current directory.
set -euo pipefail
here="$(pwd)"
bash "$(dirname "$0")/build.sh"
cd "$here"
exec "$(dirname "$0")/../build/magstripe"
