#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing.
# Usage: install-deps.sh [--list] NEED...   NEED: run (the window and batch tools), web (the
# page), test (everything make test builds and checks), bench (the benchmarks); --list only
# prints the packages the needs take.
# As root apt-get runs directly, otherwise through sudo; without either it names
# the packages in one line and fails.
set -euo pipefail

build=(build-essential cmake pkg-config libsdl2-dev libstb-dev nlohmann-json3-dev libcli11-dev
  libgif-dev zlib1g-dev hershey-fonts-data)
web=(build-essential cmake hershey-fonts-data emscripten python3 zlib1g-dev brotli)
tests=(clang clang-format-14 libclang-rt-14-dev libgtest-dev libgmock-dev chromium python3-websocket lintian)
bench=(libbenchmark-dev)

list=0
if [ "${1:-}" = --list ]; then list=1; shift; fi
packages=()
[ $# -eq 0 ] && set -- run
for need in "$@"; do
  case "$need" in
    run) packages+=("${build[@]}") ;;
    web) packages+=("${web[@]}") ;;
    test) packages+=("${build[@]}" "${web[@]}" "${tests[@]}")
      # The page's accessibility check takes axe-core from npm; Debian's npm only where
      # no npm is on PATH (a Node.js of another source brings its own and clashes with it).
      command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
    bench) packages+=("${build[@]}" "${bench[@]}") ;;
    *) echo "install-deps.sh: unknown need '$need' (run, web, test or bench)" >&2; exit 2 ;;
  esac
done

unique=()
for p in "${packages[@]}"; do
  case " ${unique[*]} " in *" $p "*) ;; *) unique+=("$p") ;; esac
done
if [ $list -eq 1 ]; then echo "${unique[*]}"; exit 0; fi
missing=()
for p in "${unique[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Please install these Debian packages (as root: apt-get install ${missing[*]})" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
