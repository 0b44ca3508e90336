#!/usr/bin/python3
"""Writes TextWidthReference.inc: widths of 200 texts in DejaVu Sans Bold at 12 and 14 px,
measured with FreeType through freetype-py (python3-freetype) the way the font engine
measures: kerning, then the union of the glyphs' control boxes, 2 + its width rounded up.
Run once with Debian's python3: /usr/bin/python3 make_text_width_reference.py"""
import ctypes
import random
import freetype

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZES = (12, 14)
FIXED = ["A", "i", " ", "AV", "To", "Wa", "LT", "Yo", "fi", "Hamburg", "Rue de la Paix", "A7", "\u00c4rzte",
         "\u00e9t\u00e9", "Stra\u00dfe", "\u0141\u00f3d\u017a", "\u20ac 12,50", "...", "(B 27)", "VAVAVA"]
ALPHABET = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,-'/()"
            "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00e7\u00f1\u00c5\u00f8")


def width(face, text):
    pen = 0
    previous = 0
    box = None
    for ch in text:
        index = face.get_char_index(ch)
        if index == 0:
            continue
        if face.has_kerning and previous:
            # By glyph index: freetype-py's get_kerning takes characters.
            delta = freetype.FT_Vector(0, 0)
            freetype.raw.FT_Get_Kerning(face._FT_Face, previous, index, freetype.FT_KERNING_DEFAULT,
                                        ctypes.byref(delta))
            pen += delta.x
        face.load_glyph(index, freetype.FT_LOAD_NO_BITMAP)
        glyph = face.glyph.get_glyph()
        cbox = glyph.get_cbox(freetype.FT_GLYPH_BBOX_UNSCALED)
        # A glyph without points keeps its box at the origin when moved, as FreeType does.
        empty = face.glyph.outline.n_points == 0
        shifted = (cbox.xMin + (0 if empty else pen), cbox.xMax + (0 if empty else pen))
        box = shifted if box is None else (min(box[0], shifted[0]), max(box[1], shifted[1]))
        previous = index
        pen += glyph._FT_Glyph.contents.advance.x >> 10
    if box is None or box[0] > box[1]:
        return 2
    return 2 + (box[1] - box[0] + 63) // 64


def cpp_text(text):
    return 'u"' + "".join(c if c.isascii() and c not in '"\\' else "\\u%04x" % ord(c) for c in text) + '"'


def main():
    rng = random.Random(20261220)
    texts = list(FIXED)
    while len(texts) < 200:
        texts.append("".join(rng.choice(ALPHABET) for _ in range(rng.randint(1, 24))))
    faces = []
    for size in SIZES:
        face = freetype.Face(FONT)
        face.set_pixel_sizes(0, size)
        faces.append(face)
    with open("TextWidthReference.inc", "w") as out:
        out.write("// Written by make_text_width_reference.py: {text, width at 12 px, width at 14 px}.\n")
        for text in texts:
            out.write("{%s, %d, %d},\n" % (cpp_text(text), width(faces[0], text), width(faces[1], text)))


if __name__ == "__main__":
    main()
