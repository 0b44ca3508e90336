#!/usr/bin/env python3
"""Writes receiverRecordDefaults.inc: the byte form of the default receiver settings record,
packed independently of the C++ code, for HiddenSirfSettingScreenTest."""
import pathlib
import struct

# Settings words, version words, 8-bit text, 16-bit text.
DEFAULTS = struct.pack('<9i3i80s32s', 8, 23, 1, 0, 0, 300, 0, 1, 0, 0, 0, 1, b'', b'')
assert len(DEFAULTS) == 160

lines = ['// Written by MakeReceiverRecordBytes.py; do not edit.']
for start in range(0, len(DEFAULTS), 16):
    lines.append(' '.join('0x%02x,' % b for b in DEFAULTS[start:start + 16]))
pathlib.Path(__file__).with_name('receiverRecordDefaults.inc').write_text('\n'.join(lines) + '\n')
