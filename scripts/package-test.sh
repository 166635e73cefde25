#!/usr/bin/env bash
# Tries the .deb that `make package` built: unpacks it into a scratch root and
# runs both programs from there, and validates its desktop entry and metainfo.
#   scripts/package-test.sh BUILD_DIR
# and runs lintian on it, failing on any error.
set -euo pipefail
build=$1
deb=$(ls -t "$build"/silinder_*.deb | head -n 1)
root=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT

echo "package: $deb"
dpkg-deb --info "$deb" | sed -n '/Depends/p'
dpkg -x "$deb" "$root"

"$root/usr/bin/silinder" --version
"$root/usr/bin/silinder-cli" --version
"$root/usr/bin/silinder-cli" --help > /dev/null
printf '500,60,120,12,19\r\n400,30\r\n' > "$work/pier.txt"
"$root/usr/bin/silinder-cli" "$work/pier.txt" | grep -q '242.04 kN-m'
"$root/usr/bin/silinder-cli" "$work/pier.txt" --pdf "$work/pier.pdf" > /dev/null
[ -s "$work/pier.pdf" ]

# The window, on the offscreen platform: it computes the stored section at
# start and saves default.txt, then waits for the user; end it there.
(cd "$work" && QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/silinder") || [ $? -eq 124 ]
[ "$(cat "$work/default.txt")" = "$(printf '500,60,120,12,19\r\n400,30\r\n')" ]

for page in silinder silinder-cli; do
  [ -s "$root/usr/share/man/man1/$page.1.gz" ] || { echo "package: no man page $page.1.gz" >&2; exit 1; }
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/silinder.svg" ]
desktop-file-validate "$root/usr/share/applications/silinder.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.silinder.metainfo.xml"
# Debian's own checker: an error fails the package, a warning is shown.
lintian_args=(--tag-display-limit 0)
[ "$(id -u)" -eq 0 ] && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" --fail-on error "$deb"
echo "package: both programs start from the unpacked package; desktop entry and metainfo valid; lintian finds no error"
