#!/usr/bin/env python3
"""Renders VelkoLogo.svg to VelkoLogo.bmp: 500 x 82 pixels, 24 bits per pixel, uncompressed.

Needs rsvg-convert (Debian: librsvg2-bin) and Liberation Sans (fonts-liberation). Run from this folder.
"""
import struct
import subprocess
import zlib


def png_rows(png):
    """The RGB rows of an 8-bit RGB or RGBA, non-interlaced PNG."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, header = 8, b"", None
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(b for x in range(width) for b in line[x * channels:x * channels + 3]))
        previous = line
    return width, height, rows


def bmp(width, height, rows):
    """A bottom-up 24-bit BI_RGB bitmap; pixels stored blue, green, red."""
    pad = (4 - width * 3 % 4) % 4
    body = b"".join(bytes(b for x in range(width) for b in row[x * 3:x * 3 + 3][::-1]) + b"\0" * pad
                    for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info)) + info + body


png = subprocess.run(["rsvg-convert", "VelkoLogo.svg"], check=True, capture_output=True).stdout
width, height, rows = png_rows(png)
assert (width, height) == (500, 82)
with open("VelkoLogo.bmp", "wb") as out:
    out.write(bmp(width, height, rows))
