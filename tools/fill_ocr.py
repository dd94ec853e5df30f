#!/usr/bin/python3
"""How well the Datensegment reads at a non-whole picture size, by the two ways
of filling it: the picture drawn at the factor above the size and reduced by
area averaging, or drawn at the factor below and enlarged sharp-bilinear.

Random programs are loaded in headless runs at factors 1 to 4; the Datensegment
window is scaled as the window and the page do (each shown pixel the average of
the picture pixels it covers: area averaging when reducing, blending only where
two pixels meet when enlarging) and read by tesseract. The figure is the share
of hex digits (addresses and bytes) read right, matched line by line.

  tools/fill_ocr.py --cpusim build/cpusim [--programs 20] [--seed 1]

Needs tesseract (Debian: tesseract-ocr). Not part of make test.
"""
import argparse
import difflib
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scripts'))
import pngread  # noqa: E402

PICTURE_W, PICTURE_H = 640, 480
# The Datensegment's lines in the 1x picture: left, top, right, bottom (exclusive).
DATA_AREA = (458, 281, 630, 469)
# How much larger each shown pixel is handed to tesseract (a magnifier, nearest pixel).
OCR_ENLARGE = 4
# The shown sizes: full screen, a maximised window (title bar and panel) and the
# page in a maximised browser (its own bars and the page's bar).
DESKTOPS = [(1024, 768), (1366, 768)]
SHOWINGS = [('full screen', 0), ('window', 70), ('page', 130)]


def coverage(src_n, dest_n, first, last):
    """For destination pixels first..last-1: the source pixels each covers and their
    shares (overlap of the pixel's footprint, summing to 1)."""
    taps = []
    for i in range(first, last):
        a, b = i * src_n, (i + 1) * src_n  # in units of 1 / dest_n source pixels
        weights = []
        j = a // dest_n
        while j * dest_n < b and j < src_n:
            overlap = min(b, (j + 1) * dest_n) - max(a, j * dest_n)
            weights.append((j, overlap / src_n))
            j += 1
        taps.append(weights)
    return taps


def scaled_area(rows, k, scale):
    """The Datensegment area of a k-times picture shown at `scale` times the 1x size."""
    dest_w, dest_h = round(PICTURE_W * scale), round(PICTURE_H * scale)
    src_h, src_w = len(rows), len(rows[0])
    x0, x1 = int(DATA_AREA[0] * scale), int(DATA_AREA[2] * scale) + 1
    y0, y1 = int(DATA_AREA[1] * scale), int(DATA_AREA[3] * scale) + 1
    columns = coverage(src_w, dest_w, x0, x1)
    out = []
    for weights_y in coverage(src_h, dest_h, y0, y1):
        line = []
        for weights_x in columns:
            r = g = b = 0.0
            for sy, wy in weights_y:
                row = rows[sy]
                for sx, wx in weights_x:
                    w = wy * wx
                    pr, pg, pb = row[sx]
                    r += pr * w
                    g += pg * w
                    b += pb * w
            line.append((int(r + 0.5), int(g + 0.5), int(b + 0.5)))
        out.append(line)
    return out


def write_ppm(path, rows, enlarge):
    with open(path, 'wb') as f:
        f.write(b'P6 %d %d 255\n' % (len(rows[0]) * enlarge, len(rows) * enlarge))
        for row in rows:
            line = b''.join(bytes(p) * enlarge for p in row)
            f.write(line * enlarge)


def expected_lines(program):
    return ['%02X%s' % (0x80 + 8 * k, program[0x80 + 8 * k:0x88 + 8 * k].hex().upper())
            for k in range(16)]


def read_right(text, expected):
    """Hex digits of `expected` (one string a line) found in order in the OCR text."""
    got = [''.join(c for c in line.upper() if c in '0123456789ABCDEF')
           for line in text.splitlines()]
    got = [line for line in got if line]
    right = 0
    whole = ''.join(expected)
    matcher = difflib.SequenceMatcher(None, whole, ''.join(got), autojunk=False)
    right = sum(block.size for block in matcher.get_matching_blocks())
    return right, len(whole)


def ocr(path):
    done = subprocess.run(['tesseract', path, '-', '--psm', '6', '-c',
                           'tessedit_char_whitelist=0123456789ABCDEF:'],
                          capture_output=True, text=True, check=True)
    return done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cpusim', required=True)
    parser.add_argument('--programs', type=int, default=20)
    parser.add_argument('--seed', type=int, default=1)
    args = parser.parse_args()
    if not shutil.which('tesseract'):
        sys.exit('tesseract is missing (Debian: apt-get install tesseract-ocr)')
    cpusim = os.path.abspath(args.cpusim)
    rng = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix='fill_ocr_')
    try:
        cases = []
        for desktop in DESKTOPS:
            for name, taken in SHOWINGS:
                scale = min(desktop[0] / PICTURE_W, (desktop[1] - taken) / PICTURE_H)
                cases.append((desktop, name, scale))
        # Every showing's two factors; equal scales are read once.
        needed = set()
        for _, _, scale in cases:
            needed |= {max(1, min(4, int(scale))), max(1, min(4, -int(-scale // 1)))}
        totals = {}
        for n in range(args.programs):
            program = bytes(rng.randrange(256) for _ in range(256))
            path = os.path.join(folder, 'R%d.CPU' % n)
            open(path, 'wb').write(program)
            pictures = {}
            for k in sorted(needed):
                shot = os.path.join(folder, 'k%d.png' % k)
                subprocess.run([cpusim, '--headless', '--scale', str(k), '--keys', 'ENTER ESC',
                                '--screenshot', shot, path], check=True, cwd=folder,
                               stdout=subprocess.DEVNULL)
                pictures[k] = pngread.rgb_rows(pngread.read(shot))
            expected = expected_lines(program)
            read = {}
            for desktop, name, scale in cases:
                below = max(1, min(4, int(scale)))
                above = max(1, min(4, -int(-scale // 1)))
                for method, k in (('area average from %d' % above, above),
                                  ('sharp-bilinear from %d' % below, below)):
                    if (scale, k) not in read:
                        area = scaled_area(pictures[k], k, scale)
                        shown = os.path.join(folder, 'shown.ppm')
                        write_ppm(shown, area, OCR_ENLARGE)
                        read[(scale, k)] = read_right(ocr(shown), expected)
                    right, total = read[(scale, k)]
                    key = (desktop, name, scale, method.split(' from')[0], k)
                    got = totals.setdefault(key, [0, 0])
                    got[0] += right
                    got[1] += total
        print('desktop    shown as     scale  method          factor  hex digits read right')
        for (desktop, name, scale, method, k), (right, total) in totals.items():
            print('%4d x %3d  %-11s  %5.3f  %-14s  %d       %5.1f %% (%d of %d)' %
                  (desktop[0], desktop[1], name, scale, method, k, 100 * right / total, right, total))
    finally:
        shutil.rmtree(folder)


if __name__ == '__main__':
    main()
