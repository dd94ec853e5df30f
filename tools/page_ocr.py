#!/usr/bin/python3
"""How well the Datensegment reads on the page as the browser shows it: random
programs are loaded by program links in a headless Chromium on a local server,
the canvas is taken from a screenshot of the page (what the screen shows, the
browser's own scaling included) or, with --canvas, from the canvas's own pixels,
and tesseract reads the Datensegment as tools/fill_ocr.py does. The figure is
the share of hex digits (addresses and bytes) read right.

  tools/page_ocr.py --site build-web/site [--programs 8] [--seed 1]
                    [--sizes 1024x768,1366x768,1366x638] [--canvas]

Each size is the browser window's (CSS pixels, device pixel ratio 1) and its
screen's, so the page draws at the factor of that screen. Needs tesseract
(Debian: tesseract-ocr) and chromium. Not part of make test.
"""
import argparse
import base64
import os
import random
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
sys.path.insert(0, HERE)
import browser  # noqa: E402
import fill_ocr  # noqa: E402


def shown_picture(page, own_pixels):
    """(scale, rows of RGB) of the picture as shown: the screenshot of the canvas's place,
    or the canvas's own pixels."""
    if own_pixels:
        w, h, rgb = page.shown_pixels()
    else:
        x, y, width, height = page.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            ' return [r.x, r.y, r.width, r.height]; })()')
        shot = page.call('Page.captureScreenshot', format='png',
                         clip={'x': x, 'y': y, 'width': width, 'height': height, 'scale': 1})
        w, h, rgb = browser.decode_png(base64.b64decode(shot['data']))
    rows = [[tuple(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]
    return w / fill_ocr.PICTURE_W, rows


def data_area(rows, scale):
    """The Datensegment's lines of a picture shown at `scale` times the 1x size."""
    left, top, right, bottom = fill_ocr.DATA_AREA
    x0, x1 = int(left * scale), int(right * scale) + 1
    y0, y1 = int(top * scale), int(bottom * scale) + 1
    return [row[x0:x1] for row in rows[y0:y1]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--programs', type=int, default=8)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--sizes', default='1024x768,1366x768,1366x638')
    parser.add_argument('--canvas', action='store_true', help="the canvas's own pixels")
    args = parser.parse_args()
    if not shutil.which('tesseract'):
        sys.exit('tesseract is missing (Debian: apt-get install tesseract-ocr)')
    if not browser.CHROMIUM:
        sys.exit('chromium is missing')
    rng = random.Random(args.seed)
    programs = [bytes(rng.randrange(256) for _ in range(256)) for _ in range(args.programs)]
    folder = tempfile.mkdtemp(prefix='page_ocr_')
    server = browser.Server(os.path.abspath(args.site))
    page = browser.Browser()
    try:
        print('window      factor  scale  canvas      hex digits read right')
        for size in args.sizes.split(','):
            width, height = (int(n) for n in size.split('x'))
            page.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                      deviceScaleFactor=1, mobile=False, screenWidth=width, screenHeight=height)
            right = total = 0
            for n, program in enumerate(programs):
                data = base64.urlsafe_b64encode(program).decode().rstrip('=')
                page.navigate(server.base + f'index.html?time=virtual#cpu={data}&name=R{n}')
                page.wait_idle()
                page.type_script('ENTER ESC')
                page.wait_idle()
                scale, rows = shown_picture(page, args.canvas)
                shown = os.path.join(folder, 'shown.ppm')
                fill_ocr.write_ppm(shown, data_area(rows, scale), fill_ocr.OCR_ENLARGE)
                got, of = fill_ocr.read_right(fill_ocr.ocr(shown), fill_ocr.expected_lines(program))
                right += got
                total += of
            k = page.evaluate("(Module.cpusimPage.drawn || document.getElementById('screen'))"
                              '.width') // fill_ocr.PICTURE_W  # an older page has no `drawn`
            canvas = page.evaluate("(() => { const c = document.getElementById('screen');"
                                   " return c.width + ' x ' + c.height; })()")
            print('%4d x %3d  %d       %5.3f  %-10s  %5.1f %% (%d of %d)' %
                  (width, height, k, scale, canvas, 100 * right / total, right, total))
    finally:
        page.close()
        server.close()
        shutil.rmtree(folder)


if __name__ == '__main__':
    main()
