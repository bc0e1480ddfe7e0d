#!/usr/bin/env bash
# Installs the Debian packages that are missing: with "program" only what
# building and running the program needs, otherwise also what the tests,
# benchmarks, fuzzing and sanitizer runs need. --list prints the packages
# instead.
set -euo pipefail
program=(cmake ninja-build g++ pkg-config libncurses-dev libsndfile1-dev libasound2-dev libcli11-dev
         nlohmann-json3-dev)
tests=(libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-dev locales dpkg-dev file groff-base man-db
       python3 librsvg2-bin)
list=false
if [ "${1:-}" = --list ]; then list=true; shift; fi
case "${1:-all}" in
  program) packages=("${program[@]}") ;;
  all) packages=("${program[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [--list] [program|all]" >&2; exit 2 ;;
esac
if $list; then printf '%s\n' "${packages[@]}"; exit 0; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
