#!/usr/bin/env python3
"""Writes journal-after-deletion.xml: journal-backup-program.xml with the
deletion record that the journal test adds appended as the last child of
"evenements"/"suppressions", written as the explorer writes it (no
indentation inside the new record)."""
from pathlib import Path

here = Path(__file__).parent
text = (here / "journal-backup-program.xml").read_text(encoding="utf-8")
record = ('<suppression date="11/12/2026 14:05:00"><version>2.1</version><versionwin>Linux</versionwin>'
          '<compte>moi@talvo.example</compte><serveur>sftp4</serveur><details><partie num="1"><lignes>'
          '<ligne ind="0"><text>/_share/a.txt supprimé</text></ligne></lignes></partie></details></suppression>')
text = text.replace("</suppressions>", record + "</suppressions>", 1)
(here / "journal-after-deletion.xml").write_text(text, encoding="utf-8")
