#!/usr/bin/env bash
# Rebuilds the small ZIP archives under tests/fixtures/zip/ that the archive tests read:
# the same three files plain (deflated and stored entries), with a traditional PKWARE
# password (Info-ZIP zip) and with AES-256 (7-Zip). Needs Debian's zip and p7zip-full.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/fixtures/zip
password=fixture-pw1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/content/sub/deeper"
printf 'hello from the archive\n' > "$work/content/a.txt"
# Highly repetitive, so deflate really shrinks it.
for i in $(seq 1 2000); do printf 'line %04d of the long text\n' "$i"; done > "$work/content/sub/deeper/long.txt"
# .bin files are stored (not compressed) by zip -n below.
head -c 4096 /dev/zero | tr '\0' 'x' > "$work/content/sub/raw.bin"

mkdir -p "$out"
rm -f "$out"/plain.zip "$out"/pkware.zip "$out"/aes.zip
(cd "$work/content" && zip -q -X -n .bin -r "$OLDPWD/$out/plain.zip" a.txt sub)
(cd "$work/content" && zip -q -X -n .bin -P "$password" -r "$OLDPWD/$out/pkware.zip" a.txt sub)
(cd "$work/content" && 7z a -bd -bso0 -tzip -mem=AES256 -p"$password" "$OLDPWD/$out/aes.zip" a.txt sub)
ls -l "$out"
