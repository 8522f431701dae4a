#!/usr/bin/env bash
# Makes the player's package: copies each SOURCE into DIST under its NAME (a .txt with CR LF line
# ends), adds the list of their checksums as CHECKSUMS, and zips them in the order given, the
# checksums last. The same commit gives the same zip, byte for byte: every file is dated to the
# commit (or SOURCE_DATE_EPOCH) and has one mode (zip stores both), and zip writes times in UTC and
# no extra fields.
# usage: package.sh SOURCE_TREE DIST ZIP CHECKSUMS SOURCE=NAME...
set -euo pipefail
source_tree=$1 dist=$2 zip=$3 checksums=$4
shift 4

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_tree" log -1 --format=%ct 2>/dev/null || true)}
if [ -z "$epoch" ]; then
  echo "package.sh: not a git checkout: set SOURCE_DATE_EPOCH to the release's time" >&2
  exit 1
fi

rm -rf "$dist"
mkdir -p "$dist"
names=()
for pair in "$@"; do
  case "${pair#*=}" in
    # Text for players opens in Notepad, which before Windows 10 shows LF-only lines as one line.
    *.txt) sed 's/\r*$/\r/' "${pair%%=*}" >"$dist/${pair#*=}" ;;
    *) cp "${pair%%=*}" "$dist/${pair#*=}" ;;
  esac
  names+=("${pair#*=}")
done
cd "$dist"
# CR LF like the other text (sha256sum -c reads it so as well).
sha256sum -- "${names[@]}" | sed 's/$/\r/' >"$checksums"
names+=("$checksums")
chmod 644 -- "${names[@]}"
touch -d "@$epoch" -- "${names[@]}"
TZ=UTC zip -q -X "$zip" -- "${names[@]}"
