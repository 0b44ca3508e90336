#!/usr/bin/python3
"""Writes collationReference.inc, the expected values of the collation and wide-text tests, so
the tests need no tool at run time.

- Windows-1252 to Unicode for all 256 bytes: `uconv -f windows-1252 -t UTF-16LE` (icu-devtools).
- The fold of every letter form of the built-in tables: the first character of
  `uconv -x '::Latin-ASCII; ::Upper;'` of the form.
- The UTF-8 codec: Python's encoder over every BMP code point but the surrogates, stored as the
  CRC-32 and length of the concatenated encodings.
- Byte and case-free compares: SQLite's `COLLATE BINARY` and `COLLATE NOCASE` (python3's
  sqlite3) on random printable texts and on variants of them; NOCASE texts leave out [\\]^_`,
  which SQLite folds to lower case where the database folds to upper case.

Run with /usr/bin/python3 (the Debian packages); from anywhere; it overwrites
collationReference.inc one level up.
"""
import os
import random
import sqlite3
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'collationReference.inc')

rng = random.Random(26)

# The accented letter forms of Windows-1252 and the ASCII letters.
LETTER_FORMS = (list(range(0x41, 0x5B)) + list(range(0x61, 0x7B)) + [0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F]
                + [b for b in range(0xC0, 0x100) if b not in (0xD7, 0xF7)])


def code_page():
    raw = subprocess.run(['uconv', '-f', 'windows-1252', '-t', 'UTF-16LE'], input=bytes(range(256)),
                         capture_output=True, check=True).stdout
    assert len(raw) == 512
    return [raw[2 * i] | raw[2 * i + 1] << 8 for i in range(256)]


def folds():
    text = b''.join(bytes([b]) + b'\n' for b in LETTER_FORMS)
    out = subprocess.run(['uconv', '-f', 'windows-1252', '-t', 'UTF-8', '-x', '::Latin-ASCII; ::Upper;'],
                         input=text, capture_output=True, check=True).stdout.decode('utf-8').split('\n')
    return [(b, out[i][0]) for i, b in enumerate(LETTER_FORMS)]


def utf8_digest():
    data = b''.join(chr(c).encode('utf-8') for c in range(1, 0x10000) if not 0xD800 <= c <= 0xDFFF)
    return zlib.crc32(data), len(data)


def random_text(alphabet, low=0, high=8):
    return ''.join(rng.choice(alphabet) for _ in range(rng.randint(low, high)))


def variant(text, alphabet):
    kind = rng.randrange(5)
    if kind == 0:
        return text.swapcase()
    if kind == 1:
        return text + random_text(alphabet, 1, 3)
    if kind == 2 and text:
        return text[:-1]
    if kind == 3 and text:
        i = rng.randrange(len(text))
        return text[:i] + rng.choice(alphabet) + text[i + 1:]
    return random_text(alphabet)


def compares(collation, alphabet, count):
    db = sqlite3.connect(':memory:')
    cases = []
    for _ in range(count):
        a = random_text(alphabet)
        b = variant(a, alphabet)
        sign = db.execute('SELECT CASE WHEN ?1 < ?2 COLLATE %s THEN -1 WHEN ?1 = ?2 COLLATE %s THEN 0 ELSE 1 END'
                          % (collation, collation), (a, b)).fetchone()[0]
        cases.append((a, b, sign))
    return cases


def c_text(text):
    return '"' + ''.join('\\%03o' % ord(c) if c in '"\\?' else c for c in text) + '"'


def main():
    printable = [chr(c) for c in range(0x20, 0x7F)]
    no_case = [c for c in printable if c not in '[\\]^_`']
    lines = ['// Written by reference/make_collation_reference.py; do not edit.', '']
    lines.append('constexpr uint16_t kRefCodePage[256] = {')
    cp = code_page()
    for row in range(0, 256, 8):
        lines.append('    ' + ', '.join('0x%04X' % v for v in cp[row:row + 8]) + ',')
    lines.append('};')
    lines.append('')
    lines.append('struct RefFold {\n    uint8_t form;\n    char folded;\n};')
    lines.append('constexpr RefFold kRefFolds[] = {')
    for b, f in folds():
        lines.append('    {0x%02X, \'%s\'},' % (b, f))
    lines.append('};')
    lines.append('')
    crc, length = utf8_digest()
    lines.append('// UTF-8 of U+0001-U+FFFF without the surrogates, in order.')
    lines.append('constexpr uint32_t kRefUtf8Crc = 0x%08X;' % crc)
    lines.append('constexpr size_t kRefUtf8Bytes = %d;' % length)
    lines.append('')
    lines.append('struct RefCompare {\n    const char* a;\n    const char* b;\n    int sign;\n};')
    for name, collation, alphabet in (('kRefBinary', 'BINARY', printable), ('kRefNoCase', 'NOCASE', no_case)):
        lines.append('constexpr RefCompare %s[] = {' % name)
        for a, b, sign in compares(collation, alphabet, 400):
            lines.append('    {%s, %s, %d},' % (c_text(a), c_text(b), sign))
        lines.append('};')
        lines.append('')
    with open(OUT, 'w') as out:
        out.write('\n'.join(lines))


main()
