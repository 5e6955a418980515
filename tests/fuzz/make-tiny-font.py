#!/usr/bin/env python3
"""Writes corpus/FontAtlas/tiny.ttf: the smallest TrueType font the glyph
atlas accepts, one square glyph for every printable character. A real font
of hundreds of kilobytes would make every fuzzing run slow; from this one the
fuzzer reaches the same tables in a few hundred bytes.
Run from tests/fuzz/: python3 make-tiny-font.py"""
import struct


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def tables():
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                       1000, 0, 0, 50, 0, 550, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 600, 0, 0, 550, 1, 0, 0,
                       0, 0, 0, 0, 0, 2)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, 2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = struct.pack(">HhHh", 500, 0, 600, 50)
    # Format 4: codes 0x20-0x7E map to glyph 1, plus the closing 0xFFFF segment.
    segments = struct.pack(">HHHHHHHHHHHH", 0x7E, 0xFFFF, 0, 0x20, 0xFFFF,
                           (1 - 0x20) & 0xFFFF, 1, 0, 0, 0, 0, 0)[:-6]
    subtable = struct.pack(">HHHHHHH", 4, 16 + 8 * 2, 0, 4, 4, 1, 0) + segments
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + subtable
    square = struct.pack(">hhhhhHHBBBBhhhhhhhh", 1, 50, 0, 550, 700, 3, 0, 1, 1, 1, 1,
                         50, 500, 0, -500, 0, 0, 700, 0)
    square += b"\0" * (-len(square) % 4)
    glyf = square
    loca = struct.pack(">HHH", 0, 0, len(square) // 2)
    name = struct.pack(">HHH", 0, 0, 6)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    return {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
            b"loca": loca, b"maxp": maxp, b"name": name, b"post": post}


def font():
    entries = sorted(tables().items())
    count = len(entries)
    directory = struct.pack(">IHHHH", 0x00010000, count, 128, 3, count * 16 - 128)
    offset = 12 + 16 * count
    records, body = b"", b""
    for tag, data in entries:
        records += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return directory + records + body


with open("corpus/FontAtlas/tiny.ttf", "wb") as out:
    out.write(font())
