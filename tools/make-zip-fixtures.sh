#!/usr/bin/env bash
# Rebuilds the small ZIP archives under tests/fixtures/zip/ that the archive tests read:
# the same three files plain (deflated and stored entries), with a traditional PKWARE
# password (Info-ZIP zip) and with AES-256 (7-Zip), and copies of the AES archive with one
# byte changed: in the encrypted data of the stored entry a.txt, in that of the deflated
# entry sub/deeper/long.txt, and in the authentication code of sub/raw.bin. Needs Debian's
# zip, p7zip-full and python3.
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
rm -f "$out"/plain.zip "$out"/pkware.zip "$out"/aes.zip "$out"/aes-tampered-*.zip
(cd "$work/content" && zip -q -X -n .bin -r "$OLDPWD/$out/plain.zip" a.txt sub)
(cd "$work/content" && zip -q -X -n .bin -P "$password" -r "$OLDPWD/$out/pkware.zip" a.txt sub)
(cd "$work/content" && 7z a -bd -bso0 -tzip -mem=AES256 -p"$password" "$OLDPWD/$out/aes.zip" a.txt sub)
python3 - "$out" <<'PY'
import struct, sys, zipfile
out = sys.argv[1]
source = open(f"{out}/aes.zip", "rb").read()
entries = {info.filename: info for info in zipfile.ZipFile(f"{out}/aes.zip").infolist()}
def data_range(name):
    info = entries[name]
    name_length, extra_length = struct.unpack("<HH", source[info.header_offset + 26:info.header_offset + 30])
    start = info.header_offset + 30 + name_length + extra_length
    return start, start + info.compress_size
def flipped(name, where):
    start, end = data_range(name)
    at = where(start + 16 + 2, end - 10)  # AES-256: 16 bytes of salt, 2 of verifier, code last
    data = bytearray(source)
    data[at] ^= 0x01
    return bytes(data)
for target, name, where in [("stored", "a.txt", lambda first, code: first + 5),
                            ("deflated", "sub/deeper/long.txt", lambda first, code: (first + code) // 2),
                            ("code", "sub/raw.bin", lambda first, code: code + 3)]:
    open(f"{out}/aes-tampered-{target}.zip", "wb").write(flipped(name, where))
PY
ls -l "$out"
