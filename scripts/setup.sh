#!/usr/bin/env bash
# Installs what is missing on Debian 12. Safe to run again.
#
#   bash scripts/setup.sh example   what building and running the Octave example needs
#   bash scripts/setup.sh           everything the tests need: the cross toolchains,
#                                   Wine, qemu, the fuzzers' run time and the peers
set -euo pipefail

example=(
  cmake ninja-build g++
  octave liboctave-dev gnuplot-nox fonts-freefont-otf
)
tests=(
  "${example[@]}"
  libgtest-dev python3 make
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64
  clang lld llvm libclang-rt-14-dev
  g++-aarch64-linux-gnu qemu-user-static
  libpagmo-dev python3-deap
)

case "${1:-all}" in
  example) packages=("${example[@]}") ;;
  all) packages=("${tests[@]}") ;;
  *) echo "usage: setup.sh [example|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
