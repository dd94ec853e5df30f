"""PNG pictures read for the tools, the benchmarks and the page tests: the
indexed forms cpusim writes (1 to 8 bits a pixel) and the 8-bit RGB and RGBA
that Chromium writes, not interlaced.

A script outside this folder puts it on its path first:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scripts'))
"""
import collections
import struct
import zlib

SIGNATURE = b'\x89PNG\r\n\x1a\n'
INDEXED, RGB, RGBA = 3, 2, 6

# rows: the unfiltered bytes of each row; palette: RGB bytes (indexed pictures).
Picture = collections.namedtuple('Picture', 'width height depth colour palette rows')


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def decode(data):
    """The Picture in the bytes of a PNG file; ValueError for any other form."""
    if data[:8] != SIGNATURE:
        raise ValueError('not a PNG')
    pos, idat, palette, header = 8, b'', b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    if header is None:
        raise ValueError('PNG without a header')
    width, height, depth, colour, _, _, interlace = header
    indexed = colour == INDEXED and depth in (1, 2, 4, 8)
    if interlace or not (indexed or (depth == 8 and colour in (RGB, RGBA))):
        raise ValueError(f'unsupported PNG form {depth}/{colour}/{interlace}')
    bits = depth * (1 if indexed else 3 if colour == RGB else 4)
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)  # bytes to the corresponding byte of the pixel before
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind != 0:
            for x in range(stride):
                a = line[x - step] if x >= step else 0
                b = prev[x]
                c = prev[x - step] if x >= step else 0
                if kind == 1:
                    line[x] = (line[x] + a) & 255
                elif kind == 2:
                    line[x] = (line[x] + b) & 255
                elif kind == 3:
                    line[x] = (line[x] + (a + b) // 2) & 255
                elif kind == 4:
                    line[x] = (line[x] + _paeth(a, b, c)) & 255
        rows.append(bytes(line))
        prev = line
    return Picture(width, height, depth, colour, palette, rows)


def read(path):
    """The Picture in the PNG file at `path`."""
    with open(path, 'rb') as f:
        return decode(f.read())


def index_rows(picture):
    """The palette index of each pixel, a list a row, of an indexed picture."""
    if picture.colour != INDEXED:
        raise ValueError('indexed PNG expected')
    depth = picture.depth
    mask, per_byte = (1 << depth) - 1, 8 // depth
    shifts = [8 - depth * (x % per_byte + 1) for x in range(picture.width)]
    return [[(line[x // per_byte] >> shifts[x]) & mask for x in range(picture.width)]
            for line in picture.rows]


def rgb_rows(picture):
    """The (r, g, b) triple of each pixel, a list a row, of an indexed picture."""
    colours = [tuple(picture.palette[i:i + 3]) for i in range(0, len(picture.palette), 3)]
    return [[colours[i] for i in row] for row in index_rows(picture)]


def rgb_bytes(picture):
    """The RGB bytes of all pixels, row after row, of a picture of any form read here."""
    if picture.colour == INDEXED:
        out = bytearray()
        for row in index_rows(picture):
            for i in row:
                out += picture.palette[3 * i:3 * i + 3]
        return bytes(out)
    pixels = b''.join(picture.rows)
    if picture.colour == RGBA:
        pixels = bytes(v for i, v in enumerate(pixels) if i % 4 != 3)
    return pixels
