#!/usr/bin/env bash
# Makes the AES-128 fixture of the cipher tests with the openssl command-line
# tool: 64 bytes (four blocks) encrypted block by block (ECB, no padding).
#   aes128_ecb.key     the key as 32 hexadecimal digits
#   aes128_ecb.plain   the plaintext: bytes 0x00, 0x07, 0x0E, ... (i * 7 mod 256)
#   aes128_ecb.cipher  openssl enc -aes-128-ecb -nopad of the plaintext
set -euo pipefail
cd "$(dirname "$0")"
key=2b7e151628aed2a6abf7158809cf4f3c
printf '%s\n' "$key" > aes128_ecb.key
python3 -c 'import sys; sys.stdout.buffer.write(bytes(i * 7 % 256 for i in range(64)))' > aes128_ecb.plain
openssl enc -aes-128-ecb -nopad -K "$key" -in aes128_ecb.plain -out aes128_ecb.cipher
