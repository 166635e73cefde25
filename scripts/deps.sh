#!/usr/bin/env bash
# Installs the Debian packages silinder needs when they are missing: as root it
# runs apt-get, otherwise it prints the exact command to run.
#   scripts/deps.sh            build and run the programs
#   scripts/deps.sh test       the same, plus the test and benchmark tools
#   scripts/deps.sh fuzz       the same, plus clang's libFuzzer
#   scripts/deps.sh format     the same, plus clang-format
#   scripts/deps.sh package    the same, plus what builds and checks the .deb
#   scripts/deps.sh windows    the same, plus the MinGW-w64 cross compiler, Wine and GoogleTest's sources
set -euo pipefail

packages=(g++ cmake make nlohmann-json3-dev libfmt-dev qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev fonts-liberation2 fonts-dejavu-core)
want_locale=0
for group in "$@"; do
  case "$group" in
    test) want_locale=1
          packages+=(libgtest-dev libbenchmark-dev poppler-utils locales python3 time) ;;
    fuzz) packages+=(clang libclang-rt-dev) ;;
    format) packages+=(clang-format) ;;
    package) packages+=(dpkg-dev desktop-file-utils appstream lintian) ;;
    windows) packages+=(g++-mingw-w64-x86-64 wine64 googletest python3) ;;
    *) echo "deps.sh: unknown group '$group' (known: test, fuzz, format, package, windows)" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${packages[@]}"; do
  if [ "$pkg" = python3 ] && command -v python3 >/dev/null 2>&1; then
    continue
  fi
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done

# The tests check that numbers are read and written the same under a locale
# that writes decimals with a comma.
need_locale=0
if [ $want_locale -eq 1 ]; then
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || need_locale=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "silinder needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "note: no de_DE.UTF-8 locale, so the comma-decimal tests will be skipped; generate it with:" >&2
  echo "  sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ $need_locale -eq 1 ]; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
