#!/usr/bin/python3
"""Legibility of the small text, read by OCR: the Datensegment window of
random programs (random data bytes, seeded) in the Hauptmenue, cut out of
the headless screenshot, enlarged and read by Debian's tesseract (package
tesseract-ocr). Prints the share of hex digits read right, on 640 x 480 and
on 640 x 350.

A line's reading is matched against its text with a character alignment, so
a digit read wrong or lost counts as wrong and one read twice costs nothing
beyond itself.

Usage: ocr_small_text.py --cpusim BINARY [--programs N] [--seed S] [--keep DIR] [--jobs N]"""
import argparse
import collections
import difflib
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scripts'))
import pngread  # noqa: E402

HEX = '0123456789ABCDEF'
ENLARGE = 6   # each screen pixel becomes ENLARGE x ENLARGE (ENLARGE x 1.37 ENLARGE on 640 x 350)
SOFTEN = 2    # radius of the box blur that rounds the enlarged pixel steps, as tesseract expects
MARGIN = 12   # blank pixels around the cut-out


def write_pgm(path, rows):
    with open(path, 'wb') as f:
        f.write(b'P5 %d %d 255\n' % (len(rows[0]), len(rows)))
        for r in rows:
            f.write(bytes(r))


def window_image(pixels, height):
    """The inside of the Datensegment window of the Hauptmenue (origin 455, 65)
    as black ink on white, enlarged, with a blank margin."""
    sy = height / 480
    x1, x2 = 461, 628
    y1, y2 = int((65 + 217) * sy) + 1, int((65 + 404) * sy) - 1
    cut = [row[x1:x2] for row in pixels[y1:y2]]
    counts = {}
    for row in cut:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    ground = max(counts, key=counts.get)
    tall = round(ENLARGE * 480 / height)
    width = len(cut[0]) * ENLARGE + 2 * MARGIN
    blank = [255] * width
    out = [blank] * MARGIN
    for row in cut:
        line = [255] * MARGIN
        for p in row:
            line += [255 if p == ground else 0] * ENLARGE
        line += [255] * MARGIN
        out += [line] * tall
    out += [blank] * MARGIN
    return out


def box_blur(rows, r):
    """Each pixel the mean of the (2r + 1) x (2r + 1) square around it (clipped at the edges)."""
    def blur_lines(lines):
        out = []
        for line in lines:
            n, acc = len(line), [0]
            for v in line:
                acc.append(acc[-1] + v)
            out.append([(acc[min(n, i + r + 1)] - acc[max(0, i - r)]) // (min(n, i + r + 1) - max(0, i - r))
                        for i in range(n)])
        return out
    across = blur_lines(rows)
    return [list(col) for col in zip(*blur_lines([list(c) for c in zip(*across)]))]


def random_program(rng):
    """An empty Codesegment and random Datensegment bytes."""
    return bytes(128) + bytes(rng.randrange(256) for _ in range(128))


def expected_lines(image):
    return [f'{0x80 + 8 * k:02X}: ' + ' '.join(f'{b:02X}' for b in image[0x80 + 8 * k:0x88 + 8 * k])
            for k in range(16)]


def after_address(line):
    """A line without its address: what follows the colon (or the first group)."""
    return line.split(':', 1)[1] if ':' in line else ' '.join(line.split()[1:])


def score(expected, read, bytes_only=False):
    """Hex digits of `expected` matched by `read` (aligned line by line), and
    their number; of the bytes alone, or of the addresses too."""
    right = total = 0
    read = [r for r in read if r.strip()]
    for k, want in enumerate(expected):
        got = read[k] if k < len(read) else ''
        if bytes_only:
            want, got = after_address(want), after_address(got)
        digits = ''.join(c for c in want if c in HEX)
        total += len(digits)
        got = ''.join(c for c in got if c in HEX)
        blocks = difflib.SequenceMatcher(None, digits, got, autojunk=False).get_matching_blocks()
        right += sum(b.size for b in blocks)
    return right, total


def read_one(job):
    """Hex digits read right and their number for one program."""
    cpusim, work, ega, n, image, keep = job
    name = f'{"E" if ega else "V"}{n:02d}'
    with open(os.path.join(work, name + '.CPU'), 'wb') as f:
        f.write(image)
    shot = os.path.join(work, name + '.png')
    cmd = [cpusim, '--headless', '--keys', 'ENTER ESC', '--screenshot', shot, name]
    if ega:
        cmd.insert(2, '--ega')
    subprocess.run(cmd, cwd=work, check=True, stdout=subprocess.DEVNULL)
    picture = pngread.read(shot)
    height, pixels = picture.height, pngread.index_rows(picture)
    pgm = os.path.join(work, name + '.pgm')
    write_pgm(pgm, box_blur(window_image(pixels, height), SOFTEN))
    text = subprocess.run(
        ['tesseract', pgm, '-', '--psm', '6', '-c', 'tessedit_char_whitelist=' + HEX + ': '],
        capture_output=True, text=True, check=True,
        env=dict(os.environ, OMP_THREAD_LIMIT='1')).stdout
    if keep:
        shutil.copy(pgm, os.path.join(keep, name + '.pgm'))
    lines = text.splitlines()
    return (score(expected_lines(image), lines), score(expected_lines(image), lines, True),
            misreadings(expected_lines(image), text))


def misreadings(expected, text):
    """Bytes read as something else, where a line was read as nine groups."""
    found = []
    for want, got in zip(expected, [r for r in text.splitlines() if r.strip()]):
        want, got = want.replace(':', '').split(), got.replace(':', ' ').split()
        if len(want) == len(got):
            found += [(w, g) for w, g in zip(want, got) if w != g]
    return found


def measure(cpusim, work, ega, programs, seed, keep, jobs):
    rng = random.Random(seed)
    work_list = [(cpusim, work, ega, n, random_program(rng), keep) for n in range(programs)]
    with multiprocessing.Pool(jobs) as pool:
        results = pool.map(read_one, work_list)
    wrong = collections.Counter(m for _, _, found in results for m in found)
    share = sum(r for (r, _), _, _ in results) / sum(t for (_, t), _, _ in results)
    of_bytes = sum(r for _, (r, _), _ in results) / sum(t for _, (_, t), _ in results)
    return share, of_bytes, wrong


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cpusim', required=True)
    parser.add_argument('--programs', type=int, default=20)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--keep', help='folder for the cut-outs given to tesseract')
    parser.add_argument('--misread', type=int, default=0, help='show the N most frequent misreadings')
    parser.add_argument('--jobs', type=int, default=4, help='tesseract runs at once')
    args = parser.parse_args()
    if not shutil.which('tesseract'):
        print('ocr_small_text: tesseract is not installed (Debian package tesseract-ocr)')
        return 0
    cpusim = os.path.abspath(args.cpusim)
    with tempfile.TemporaryDirectory() as work:
        for ega, label in ((False, '640 x 480'), (True, '640 x 350')):
            share, of_bytes, wrong = measure(cpusim, work, ega, args.programs, args.seed, args.keep, args.jobs)
            print(f'{label}: {share:.3f} of the hex digits read right, {of_bytes:.3f} of those '
                  f'of the bytes alone ({args.programs} programs, seed {args.seed})')
            if args.misread:
                print('  misread:', ', '.join(f'{w}->{g} {n}' for (w, g), n in wrong.most_common(args.misread)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
