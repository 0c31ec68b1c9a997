#!/usr/bin/env python3
"""Writes config-windows1252.cfg: config-utf8.cfg with the encoding
declaration changed and its text encoded in Windows-1252, as the backup
program's older versions saved it."""
from pathlib import Path

here = Path(__file__).parent
text = (here / "config-utf8.cfg").read_text(encoding="utf-8")
text = text.replace('encoding="UTF-8"', 'encoding="windows-1252"', 1)
(here / "config-windows1252.cfg").write_bytes(text.encode("cp1252"))
