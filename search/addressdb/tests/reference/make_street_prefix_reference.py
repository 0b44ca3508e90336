#!/usr/bin/python3
"""Writes streetPrefixReference.inc: street names of five languages and typed prefixes with the
names each prefix must find, so the street search test needs no tool at run time.

The expected names come from Python's unicodedata, not from the collation's tables: a text is
decomposed (NFD), its combining marks dropped and the rest upper-cased; the letters that do not
decompose take their base letter (ß S, Æ A, Œ O, Ø O, Ð D, Þ T) and the hyphen counts as a
blank. A name is found by a prefix when its folded form starts with the folded prefix.

Run with /usr/bin/python3; from anywhere; it overwrites streetPrefixReference.inc one level up.
"""
import os
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'streetPrefixReference.inc')

BASES = {'ß': 'S', 'Æ': 'A', 'æ': 'A', 'Œ': 'O', 'œ': 'O', 'Ø': 'O', 'ø': 'O', 'Ð': 'D', 'ð': 'D',
         'Þ': 'T', 'þ': 'T', '-': ' '}

NAMES = [
    # German
    'Schloßstraße', 'Schlossallee', 'Schloss-Weg', 'Frankfurter Straße', 'Freiburger Weg', 'FRIEDRICHSTRASSE',
    'Fröbelstraße', 'Frühlingsweg', 'fritz-Reuter-Weg', 'Müllerstraße', 'Mühlenweg', 'Muehlenweg',
    'Äußere Ringstraße', 'Ölmühle', 'Übersee-Allee',
    # French
    'Rue de la Paix', "Rue d'Alésia", 'rue du Bac', 'Rue des Écoles', 'Rue Œuvre', 'Rue-du-Pont', 'Rue Émile Zola',
    "Place de l'Étoile", 'Cœur de Ville', "Côte d'Or",
    # Spanish
    'Calle de Alcalá', 'Calle Mayor', 'Avenida de España', 'Plaza Niño Jesús', 'Calle Ñandú',
    # Hungarian
    'Árpád utca', 'Dózsa György út', 'Széchenyi tér', 'Bajcsy-Zsilinszky út', 'Kossuth tér',
    # Icelandic
    'Þingvellir', 'Þórsgata', 'Tjarnargata', 'Ægisíða', 'Aðalstræti', 'Öldugata', 'Skólavörðustígur',
    # Danish
    'Østergade', 'Ørstedsvej', 'Osterweg', 'Æblevej',
]

QUERIES = [
    'FR', 'Fr', 'fr', 'fRÖ', 'FRO', 'FRU', 'FRITZ R', 'RUE D', 'rue d', 'RUE-D', "Rue d'", 'RUE DES E', 'rue du',
    'Schloss', 'SCHLOSS', 'schloß', 'SCHLOSS W', 'Ting', 'ting', 'Þing', 'THING', 'þórs', 'T', 'Orsted', 'ØSTER',
    'oster', 'ABLE', 'ÆBLE', 'agis', 'AEGIS', 'adal', 'AÐAL', 'Ö', 'mu', 'MUE', 'mül', 'AUSSERE', 'ausere',
    'Arpad', 'ÁRPÁD U', 'dozsa gyorgy', 'Bajcsy Zs', 'BAJCSY-ZS', 'széchényi', 'Calle de Alcala', 'CALLE', 'calle n',
    'nino', 'Plaza Nino J', 'avenida de espana', 'Rue Ou', 'coeur', 'COU', "cote d'", 'Place de l', 'skolavordu',
    'ZZ', 'Q',
]


def fold(text):
    mapped = ''.join(BASES.get(c, c) for c in text)
    bare = ''.join(c for c in unicodedata.normalize('NFD', mapped) if not unicodedata.combining(c))
    return bare.upper()


def c_text(text):
    out = []
    for byte in text.encode('cp1252'):
        if byte >= 0x80 or chr(byte) in '"\\?':
            out.append('\\%03o' % byte)
        else:
            out.append(chr(byte))
    return '"' + ''.join(out) + '"'


def main():
    assert len(NAMES) <= 64 and len(set(map(fold, NAMES))) == len(NAMES)
    lines = ['// Written by reference/make_street_prefix_reference.py; do not edit.', '',
             '// Street names in Windows-1252.', 'constexpr const char* kPrefixNames[] = {']
    lines += ['    %s,  // %s' % (c_text(n), n) for n in NAMES]
    lines += ['};', '', '// A typed prefix and the names it finds, as bits of kPrefixNames.',
              'struct PrefixCase {\n    const char* typed;\n    uint64_t found;\n};',
              'constexpr PrefixCase kPrefixCases[] = {']
    for q in QUERIES:
        found = 0
        for i, n in enumerate(NAMES):
            if fold(n).startswith(fold(q)):
                found |= 1 << i
        lines.append('    {%s, 0x%016XULL},  // %s' % (c_text(q), found, q))
    lines += ['};', '']
    with open(OUT, 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines))


main()
