#!/usr/bin/env bash
# Makes the small ZIP fixtures of the archiver's tests with real peers:
# 7-Zip (7zz), Info-ZIP zip and bsdtar. Run from anywhere; rewrites the
# fixtures in this folder. The password of every encrypted fixture is
# "Secret123". Large archives (Zip64, > 65,535 entries) are made by the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
password=Secret123

# Source files: text, incompressible bytes, an empty file and a sub-folder.
rm -rf src && mkdir -p src/sub
python3 - <<'PY'
import random
random.seed(20261212)
with open("src/alpha.txt", "w", newline="\n") as f:
    for i in range(600):
        f.write(f"line {i:04d}: the quick brown fox jumps over the lazy dog\n")
with open("src/beta.bin", "wb") as f:
    f.write(bytes(random.getrandbits(8) for _ in range(70000)))
open("src/empty.txt", "wb").close()
with open("src/sub/gamma.txt", "w") as f:
    f.write("inside a folder\n")
with open("src/café ünï.txt", "w") as f:
    f.write("accented name\n")
PY
touch -d '2024-05-06 07:08:10' src/* src/sub/*

files=(alpha.txt beta.bin empty.txt)
# pack NAME COMMAND...: runs COMMAND in src/ to (re)make the fixture NAME.
pack() { rm -f "$here/$1"; (cd src && "${@:2}"); }

pack 7zz_stored.zip 7zz a -tzip -mx=0 ../7zz_stored.zip "${files[@]}" sub -bso0 -bsp0
pack 7zz_deflate.zip 7zz a -tzip -mx=5 ../7zz_deflate.zip "${files[@]}" sub -bso0 -bsp0
pack 7zz_zipcrypto.zip 7zz a -tzip -mx=5 -mem=ZipCrypto -p$password ../7zz_zipcrypto.zip "${files[@]}" -bso0 -bsp0
for bits in 128 192 256; do
  pack 7zz_aes$bits.zip 7zz a -tzip -mx=5 -mem=AES$bits -p$password ../7zz_aes$bits.zip "${files[@]}" -bso0 -bsp0
done
pack 7zz_utf8.zip 7zz a -tzip -mcu=on ../7zz_utf8.zip "café ünï.txt" -bso0 -bsp0
# Written to a pipe, Info-ZIP cannot seek back: its entries carry data
# descriptors (general-purpose bit 3), so the classic check byte is the time's.
pack infozip_classic.zip sh -c "zip -q -P $password - ${files[*]} > ../infozip_classic.zip"
pack bsdtar_aes.zip bsdtar --format zip --options zip:encryption=aes256 --passphrase $password \
  -cf ../bsdtar_aes.zip "${files[@]}"

# A hostile archive (names that climb out, absolute, with a drive) beside one
# good entry, and the self-test manifest of the "zip_extract" vector runner, which
# the vector test reads with the shared vectors.
mkdir -p ../vectors/zip-selftest
python3 - <<'PY'
import hashlib, json, zipfile
with zipfile.ZipFile("../vectors/zip-selftest/hostile.zip", "w", zipfile.ZIP_STORED) as z:
    for name in ["good.txt", "../evil.txt", "..\\evil2.txt", "/tmp/talvo-evil.txt", "C:evil3.txt"]:
        info = zipfile.ZipInfo(name, date_time=(2024, 5, 6, 7, 8, 10))
        z.writestr(info, b"good\n" if name == "good.txt" else b"evil\n")

def entry(name, path):
    data = open(path, "rb").read()
    return {"name": name, "size": len(data), "sha256": hashlib.sha256(data).hexdigest()}

roots = [entry(n, "src/" + n) for n in ["alpha.txt", "beta.bin", "empty.txt"]]
pw = "Secret123".encode().hex()
cases = [
    {"name": "aes256_right_password", "kind": "zip_extract", "file": "../../zip/7zz_aes256.zip",
     "passphrase_hex": pw, "expected": {"outcome": "ok", "entries": roots}},
    {"name": "classic_descriptor_right_password", "kind": "zip_extract", "file": "../../zip/infozip_classic.zip",
     "passphrase_hex": pw, "expected": {"outcome": "ok", "entries": roots}},
    {"name": "aes128_wrong_password", "kind": "zip_extract", "file": "../../zip/7zz_aes128.zip",
     "passphrase_hex": "wrong".encode().hex(), "expected": {"outcome": "error"}},
    {"name": "utf8_name", "kind": "zip_extract", "file": "../../zip/7zz_utf8.zip", "passphrase_hex": "",
     "expected": {"outcome": "ok", "entries": [entry("café ünï.txt", "src/café ünï.txt")]}},
    {"name": "hostile_names", "kind": "zip_extract", "file": "hostile.zip", "passphrase_hex": "",
     "expected": {"outcome": "refused",
                  "refused": ["../evil.txt", "..\\evil2.txt", "/tmp/talvo-evil.txt", "C:evil3.txt"],
                  "entries": [{"name": "good.txt", "size": 5,
                               "sha256": hashlib.sha256(b"good\n").hexdigest()}]}},
]
with open("../vectors/zip-selftest/manifest.json", "w") as f:
    json.dump({"format_version": 1, "conventions": {"messages": {}}, "fixtures": cases}, f, indent=1, ensure_ascii=False)
    f.write("\n")
PY
