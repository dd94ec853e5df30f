#!/usr/bin/python3
"""The web page in a real headless Chromium: pictures against the native
headless runner for the same key scripts, files kept in the browser,
uploads and downloads, program links, the leave question, the real pace,
and the page's size budget.

Usage: web_test.py --site FOLDER --cpusim BINARY [unittest arguments]
Exit code 77 (skipped) when Chromium is not installed; 1 when the page is not built."""
import argparse
import base64
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SITE = CPUSIM = None
SKIPPED = 77

# A program typed in: ERSTELLEN with the offered name, one instruction in the editor.
NEW_PROGRAM = 'F2 F2 ENTER F3 F2 "mov a,0c" ENTER ESC ESC'
# The same under the name PROBE, saved, back in the Dateiverwaltung.
SAVED_PROBE = ('F2 F2 BKSP BKSP BKSP BKSP BKSP BKSP "probe" ENTER F3 F2 "mov a,0c" ENTER ESC '
               'F5 ENTER ESC')
# In the Befehlsbearbeitung with IP back at 01.
AT_FIRST_STEP = NEW_PROGRAM + ' F3 F5 F5'


def run_native(workdir, script, ega=False, options=()):
    """Picture and state record of the native headless runner for `script`
    (with further command line `options`)."""
    png = os.path.join(workdir, 'native.png')
    state = os.path.join(workdir, 'native.json')
    args = [CPUSIM, '--headless', '--keys', script, '--screenshot', png, '--state', state]
    if ega:
        args.append('--ega')
    args += options
    subprocess.run(args, cwd=workdir, check=True, stdout=subprocess.DEVNULL, timeout=120)
    with open(png, 'rb') as f:
        picture = browser.decode_png(f.read())
    with open(state) as f:
        return picture, json.load(f)


def area_weights(src_n, dest_n):
    """For each of dest_n pixels over src_n: the source pixels it covers and the share of
    each (the overlap of their footprints, summing to 1)."""
    taps = []
    for i in range(dest_n):
        a, b = i * src_n, (i + 1) * src_n  # in units of 1 / dest_n source pixels
        j, weights = a // dest_n, []
        while j * dest_n < b and j < src_n:
            weights.append((j, (min(b, (j + 1) * dest_n) - max(a, j * dest_n)) / src_n))
            j += 1
        taps.append(weights)
    return taps


class PageCase(unittest.TestCase):
    """One server (over a copy of the site with a few extra files) and one browser per class."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix='cpusim-web-test-')
        cls.server = None
        try:
            cls.served = os.path.join(cls.work, 'site')
            shutil.copytree(SITE, cls.served)
            cls.native_dir = os.path.join(cls.work, 'native')
            os.mkdir(cls.native_dir)
            cls.downloads = os.path.join(cls.work, 'downloads')
            os.mkdir(cls.downloads)
            cls.server = browser.Server(cls.served)
            cls.browser = browser.Browser(download_dir=cls.downloads)
        except BaseException:
            if cls.server:
                cls.server.close()
            shutil.rmtree(cls.work, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def open(self, query='time=virtual', fragment='', page=None):
        page = page or self.browser
        url = self.server.base + 'index.html' + (f'?{query}' if query else '') + fragment
        page.navigate(url)
        page.wait_idle()
        return page

    def keys(self, script, page=None):
        page = page or self.browser
        page.type_script(script)
        page.wait_idle()

    def page_state(self, page=None):
        page = page or self.browser
        return page.evaluate('({memory: Module.cpusimPage.memory ? Array.from(Module.cpusimPage.memory) : null,'
                             ' name: Module.cpusimPage.name, changed: Module.cpusimPage.changed,'
                             " message: document.getElementById('message').textContent,"
                             " files: Array.from(document.getElementById('files').options)"
                             '.map(o => o.value)})')

    def assert_same_picture(self, script, ega=False, label='', options=()):
        """The drawn picture is what the native runner shows for the script."""
        (w, h, native), _ = run_native(self.native_dir, script, ega, options)
        cw, ch, canvas = self.browser.canvas_pixels()
        self.assertEqual((cw, ch), (w, h), f'{label}: canvas size')
        if canvas != native:
            diff = [i // 3 for i in range(0, len(native), 3) if canvas[i:i + 3] != native[i:i + 3]]
            first = diff[0]
            self.fail(f'{label}: {len(diff)} pixels differ, the first at '
                      f'({first % w}, {first // w}): canvas {tuple(canvas[first * 3:first * 3 + 3])}'
                      f' native {tuple(native[first * 3:first * 3 + 3])}')


class Screens(PageCase):
    """The canvas against the native headless picture, scene by scene (virtual time)."""

    SCENES = [
        ('main menu', '', False),
        ('Schritt midway', AT_FIRST_STEP + ' F2 F2', False),
        ('error window', 'F3 F2', False),
        ('editor', 'F2 F2 ENTER F3 F2 "mov a,0c" ENTER', False),
        ('help topic', 'F1 F2', False),
        ('introduction in the zoom window', 'F2 F1 F1 PGDN', False),
        ('typed umlauts', 'F2 F2 BKSP BKSP BKSP BKSP BKSP BKSP "äöüß"', False),
        ('credits', 'CTRL+F1', False),
        ('EGA main menu', '', True),
        ('EGA Befehlsbearbeitung', AT_FIRST_STEP + ' F2', True),
    ]

    def test_scenes_match_the_native_pictures(self):
        for label, script, ega in self.SCENES:
            with self.subTest(label):
                self.open('ega&time=virtual' if ega else 'time=virtual')
                self.keys(script)
                self.assert_same_picture(script, ega, label)

    def test_keys_typed_one_by_one_give_the_same_picture(self):
        # Keys arriving while the program is busy or waiting make no difference.
        script = AT_FIRST_STEP + ' F2 F2 F2'
        self.open()
        for token in ['F2', 'F2', 'ENTER', 'F3', 'F2', '"mov a,0c"', 'ENTER', 'ESC', 'ESC', 'F3',
                      'F5', 'F5', 'F2', 'F2', 'F2']:
            self.keys(token)
        self.assert_same_picture(script, label='typed one by one')

    def canvas_fit(self):
        """Stage size, the canvas's shown size (CSS pixels), its pixels, and the drawn picture's."""
        return self.browser.evaluate(
            "(() => { const s = document.getElementById('stage'),"
            " c = document.getElementById('screen'), r = c.getBoundingClientRect(),"
            " d = Module.cpusimPage.drawn;"
            " return [s.clientWidth, s.clientHeight, r.width, r.height, c.width, c.height,"
            " d.width, d.height]; })()")

    def assert_fills(self, ratio, k, label):
        """The canvas fills the stage; at a whole multiple of the picture drawn at factor k
        it holds the drawn pixels, else one pixel for each shown device pixel, the drawn
        picture averaged into it (checked on a few rows)."""
        room_w, room_h, css_w, css_h, canvas_w, canvas_h, drawn_w, drawn_h = self.canvas_fit()
        scale = min(room_w * ratio / 640, room_h * ratio / 480)
        device_w, device_h = int(640 * scale + 1e-6), int(480 * scale + 1e-6)
        self.assertAlmostEqual(css_w, device_w / ratio, delta=0.5, msg=label)
        self.assertAlmostEqual(css_h, device_h / ratio, delta=0.5, msg=label)
        self.assertLessEqual(css_w, room_w + 0.5, label)
        self.assertLessEqual(css_h, room_h + 0.5, label)
        self.assertEqual((drawn_w, drawn_h), (640 * k, 480 * k), label)
        whole = device_w % drawn_w == 0 and device_h % drawn_h == 0 and \
            device_w // drawn_w == device_h // drawn_h
        expected = (drawn_w, drawn_h) if whole else (device_w, device_h)
        self.assertEqual((canvas_w, canvas_h), expected, f'{label}: shown {scale / k} times')
        if not whole and device_w * device_h <= 1500 * 1100:
            self.assert_area_average(label)

    def assert_area_average(self, label, step=7):
        """Every `step`th row of the canvas is the drawn picture averaged over the area
        each canvas pixel covers: within the rounding of weights in 256ths, less than one
        step for each further pixel covered on either axis, and one for the last digit."""
        w, h, drawn = self.browser.canvas_pixels()
        dw, dh, shown = self.browser.shown_pixels()
        columns, rows = area_weights(w, dw), area_weights(h, dh)
        for y in range(step // 2, dh, step):
            row = rows[y]
            for x in range(dw):
                for c in range(3):
                    want = sum(wy * wx * drawn[(sy * w + sx) * 3 + c]
                               for sy, wy in row for sx, wx in columns[x])
                    got = shown[(y * dw + x) * 3 + c]
                    if abs(got - want) > len(row) + len(columns[x]) - 1:
                        self.fail(f'{label}: shown pixel ({x}, {y}) channel {c} is {got}, '
                                  f'the area average {want:.1f}')

    def test_canvas_fills_the_stage_and_draws_at_the_factor_of_the_screen(self):
        try:
            # (CSS width, height, device pixel ratio) of a browser window as large as its
            # screen, and the factor the graphics draw at: that of the full screen's
            # picture where it is whole, else the next above (at most 4).
            for width, height, ratio, k in [(1024, 768, 1, 2), (1366, 768, 1, 2),
                                            (1280, 960, 1, 2), (800, 600, 2, 3),
                                            (1000, 800, 1.5, 3), (600, 400, 1, 1),
                                            (2000, 1500, 2, 4), (640, 480, 1, 1)]:
                label = f'{width}x{height}@{ratio}'
                with self.subTest(label):
                    self.browser.call('Emulation.setDeviceMetricsOverride', width=width,
                                      height=height, deviceScaleFactor=ratio, mobile=False,
                                      screenWidth=width, screenHeight=height)
                    self.open()
                    self.assert_fills(ratio, k, label)
        finally:
            self.browser.call('Emulation.clearDeviceMetricsOverride')
            self.browser.fit_screen()

    def test_a_resize_refits_the_picture_and_keeps_the_program(self):
        script = 'F2 F2 ENTER F3 F2 "mov a,0c" ENTER'
        try:
            self.browser.call('Emulation.setDeviceMetricsOverride', width=1366, height=768,
                              deviceScaleFactor=1, mobile=False, screenWidth=1366,
                              screenHeight=768)
            self.open()
            self.keys(script)
            before = self.browser.canvas_pixels()
            state = self.page_state()
            # Smaller, below the picture's size (shrunk, not cut), a whole factor, larger.
            for width, height in [(1000, 700), (500, 400), (1280, 1100), (1366, 768)]:
                label = f'{width}x{height}'
                with self.subTest(label):
                    self.browser.call('Emulation.setDeviceMetricsOverride', width=width,
                                      height=height, deviceScaleFactor=1, mobile=False,
                                      screenWidth=1366, screenHeight=768)
                    self.browser.evaluate('new Promise(r => requestAnimationFrame(() => r(1)))',
                                          await_promise=True)
                    self.browser.wait_idle()
                    self.assert_fills(1, 2, label)
                    self.assertEqual(self.browser.canvas_pixels(), before, label)
                    self.assertEqual(self.page_state(), state, label)
            # The program goes on where it was.
            self.keys('ESC ESC F3')
            (w, h, native), _ = run_native(self.native_dir, script + ' ESC ESC F3',
                                           options=('--scale', '2'))
            self.assertEqual(self.browser.canvas_pixels(), (w, h, native))
        finally:
            self.browser.call('Emulation.clearDeviceMetricsOverride')
            self.browser.fit_screen()

    def test_full_screen_by_the_control_and_by_f11(self):
        self.open()
        x, y = self.browser.evaluate(
            "(() => { const r = document.getElementById('fullscreen').getBoundingClientRect();"
            ' return [r.x + r.width / 2, r.y + r.height / 2]; })()')
        for kind in ('mousePressed', 'mouseReleased'):
            self.browser.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                              clickCount=1)
        full = "document.fullscreenElement ? document.fullscreenElement.id : ''"
        for script, expected in (('', 'stage'), ('F11', ''), ('F11', 'stage')):
            with self.subTest(script or 'control'):
                self.browser.type_script(script)
                deadline = time.time() + 5
                while self.browser.evaluate(full) != expected and time.time() < deadline:
                    time.sleep(0.05)
                self.assertEqual(self.browser.evaluate(full), expected)
                # The picture is refitted to the stage, full screen or not, and drawn anew.
                self.browser.evaluate('new Promise(r => requestAnimationFrame(() => r(1)))',
                                      await_promise=True)
                self.browser.wait_idle()
                self.assert_fills(1, 1, script or 'control')
        self.browser.evaluate('document.exitFullscreen()', await_promise=True)

    def test_a_loading_sign_until_the_first_picture(self):
        with open(os.path.join(SITE, 'index.html'), encoding='utf-8') as f:
            html = f.read()
        sign = html[html.index('<p id="loading"'):]
        self.assertNotIn('hidden', sign[:sign.index('>')])  # shown from the start
        self.open()
        self.assertTrue(self.browser.evaluate("document.getElementById('loading').hidden"))

    def test_opened_from_disk_it_says_how_to_serve_the_folder(self):
        # In the address's language; the bar's controls, which could do nothing, are hidden.
        for query, word in (('', 'Webserver'), ('?lang=en', 'web server')):
            with self.subTest(query or 'German'):
                self.browser.navigate('file://' + os.path.join(SITE, 'index.html') + query)
                deadline = time.time() + 10
                text = "document.getElementById('loading').textContent"
                while 'http.server' not in self.browser.evaluate(text) and time.time() < deadline:
                    time.sleep(0.05)
                self.assertIn('python3 -m http.server', self.browser.evaluate(text))
                self.assertFalse(self.browser.evaluate("document.getElementById('loading').hidden"))
                self.assertIn(word, self.browser.evaluate(
                    "document.getElementById('message').textContent"))
                shown = self.browser.evaluate(
                    "Array.from(document.querySelectorAll('#bar *')).filter((e) => e.checkVisibility()"
                    " && !e.closest('#notice, h1')).map((e) => e.id || e.tagName)")
                self.assertEqual(shown, [])
                self.assertTrue(self.browser.evaluate(
                    "document.getElementById('message').checkVisibility()"))

    def test_program_end_shows_the_text_screen(self):
        self.open()
        self.keys('ESC "j"')
        _, native = run_native(self.native_dir, 'ESC "j"')
        shown = self.browser.evaluate("document.getElementById('textscreen').textContent")
        self.assertTrue(self.browser.evaluate('Module.cpusimPage.ended'))
        self.assertEqual(shown, native['stdout'])
        self.assertIn('Treiber Nr.', shown)

    def test_keys_reach_the_program_with_their_modifiers(self):
        # The page's key events as the program's back end takes them.
        cases = [('F1', 'K F1 -'), ('SHIFT+F2', 'K F2 s'), ('CTRL+F1', 'K F1 c'),
                 ('ALT+F3', 'K F3 a'), ('CTRL+SHIFT+F10', 'K F10 sc'), ('F12', 'K F12 -'),
                 ('ESC', 'K ESC -'), ('ENTER', 'K ENTER -'), ('BKSP', 'K BKSP -'),
                 ('TAB', 'K TAB -'), ('UP', 'K UP -'), ('PGDN', 'K PGDN -'), ('HOME', 'K HOME -'),
                 ('INS', 'K INS -'), ('DEL', 'K DEL -'), ('"ä"', 'T ä'), ('"ß"', 'T ß'),
                 ('SPACE', 'T  ')]
        self.open()
        self.browser.evaluate('window.seen = []; Module.cpusimPage.pushEvent = (line) => seen.push(line)')
        for script, line in cases:
            with self.subTest(script):
                self.browser.evaluate('seen.length = 0')
                self.browser.type_script(script)
                self.assertEqual(self.browser.evaluate('seen'), [line])
        # The browser did none of its own things with them (F5 reloads, F3 finds, ...).
        self.browser.type_script('F5 F3')
        self.assertEqual(self.browser.evaluate('seen.slice(-2)'), ['K F5 -', 'K F3 -'])

    def test_page_settings_switch_the_screen(self):
        self.open()
        href = self.browser.evaluate("document.getElementById('screen-switch').getAttribute('href')")
        self.assertIn('ega', href)
        self.open(href.lstrip('?'))
        self.assertEqual(self.browser.evaluate('Module.cpusimPage.drawn.height'), 350)


class Files(PageCase):
    """The program directory in the browser's storage; files in and out."""

    def test_saved_program_is_found_after_a_reload(self):
        self.open()
        self.keys(SAVED_PROBE)
        self.assertIn('PROBE.CPU', self.page_state()['files'])
        self.open()  # a new page: only the browser's storage holds the file now
        self.keys('F2 F4 "probe" ENTER')
        loaded = self.page_state()
        _, native = run_native(self.native_dir, SAVED_PROBE)
        self.assertEqual(loaded['name'], 'PROBE.CPU')
        self.assertEqual(loaded['memory'], native['memory'])
        self.assertFalse(loaded['changed'])

    def test_pages_in_two_tabs_keep_each_others_files(self):
        first = self.open()
        second = self.open(page=self.browser.new_tab())
        self.keys(SAVED_PROBE, first)
        self.keys(SAVED_PROBE.replace('"probe"', '"other"'), second)
        self.open()
        self.assertIn('PROBE.CPU', self.page_state()['files'])
        self.assertIn('OTHER.CPU', self.page_state()['files'])
        self.keys('F2 F4 "probe" ENTER')
        self.assertEqual(self.page_state()['name'], 'PROBE.CPU')

    def test_upload_then_load_then_download(self):
        source = os.path.join(self.work, 'upl.txt')
        with open(source, 'w') as f:
            f.write('MOV A,0C\nINC A\n')
        upload = os.path.join(self.work, 'UPL.CPU')
        subprocess.run([CPUSIM, '--asm', source, '-o', upload], check=True,
                       stdout=subprocess.DEVNULL)
        with open(upload, 'rb') as f:
            data = f.read()
        self.open()
        self.set_upload_file(upload)
        self.wait_for(lambda: 'UPL.CPU' in self.page_state()['files'], 'the uploaded file')
        self.keys('F2 F4 "upl" ENTER')
        self.assertEqual(bytes(self.page_state()['memory']), data)

        self.browser.evaluate("document.getElementById('files').value = 'UPL.CPU';"
                              "document.getElementById('download').click()")
        target = os.path.join(self.downloads, 'UPL.CPU')
        self.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) == 256,
                      'the downloaded file')
        with open(target, 'rb') as f:
            self.assertEqual(f.read(), data)

    def test_files_that_are_no_program_are_refused(self):
        self.open()
        cases = [('SHORT.CPU', b'\x00' * 10, '10 Byte statt 256'),
                 ('much_too_long.cpu', b'\x00' * 256, 'NAME.CPU')]
        for name, data, message in cases:
            with self.subTest(name):
                path = os.path.join(self.work, name)
                with open(path, 'wb') as f:
                    f.write(data)
                self.set_upload_file(path)
                if len(name) > 12:  # asked for a name; no answer refuses the file
                    self.assertEqual(self.answer_dialog(None)['defaultPrompt'], 'MUCH_TOO.CPU')
                self.wait_for(lambda: message in self.page_state()['message'], message)
                self.assertNotIn(name.upper(), self.page_state()['files'])

    def test_save_outside_the_program_directory_is_refused(self):
        # Only the program directory is kept: a save elsewhere would be lost at the
        # next reload, so it is refused with an error window and the program stays
        # changed. /proc refuses the native runner too: the same picture there.
        erase = ' '.join(['BKSP'] * 80)  # the offered path, here and in the native run
        for n, (path, where) in enumerate([
                ('/tmp/x', '/tmp/X.CPU'), ('../x', '/X.CPU'),
                ('/programme/../home/x', '/home/X.CPU'), ('/proc/x', '/proc/X.CPU')]):
            with self.subTest(path):
                script = f'{NEW_PROGRAM} F2 F5 {erase} "{path}" ENTER'
                self.open()
                self.keys(script)
                state = self.page_state()
                self.assertTrue(state['changed'])
                self.assertFalse(self.browser.evaluate(
                    f"Module.FS.analyzePath('{where}').exists"))
                if path.startswith('/proc'):
                    self.assert_same_picture(script, label=path)
                # The program directory still takes the file.
                self.keys(f'ESC F5 {erase} "outside{n}" ENTER ESC')
                self.assertFalse(self.page_state()['changed'])
                self.assertIn(f'OUTSIDE{n}.CPU', self.page_state()['files'])

    def test_save_over_a_file_another_tab_wrote_asks_first(self):
        # The second tab writes TABS.CPU after the first one started; the first,
        # never brought to the front, asks before replacing it, and "n" keeps it.
        first = self.open()
        second = self.open(page=self.browser.new_tab())
        self.assertEqual(first.evaluate('document.visibilityState'), 'hidden')
        self.keys(SAVED_PROBE.replace('"probe"', '"tabs"'), second)
        theirs = self.page_state(second)['memory']
        erase = ' '.join(['BKSP'] * len('/programme/NONAME.CPU'))
        self.keys(NEW_PROGRAM.replace('0c', '0d') + f' F2 F5 {erase} "tabs" ENTER', first)
        self.assertTrue(self.page_state(first)['changed'], 'saved without asking')
        self.keys('"n"', first)
        self.assertTrue(self.page_state(first)['changed'])
        self.assertEqual(Examples.files_in_store(first)['TABS.CPU'], theirs)
        self.keys(f'F5 {erase} "tabs" ENTER "j"', first)  # asked again, replaced on "j"
        self.assertFalse(self.page_state(first)['changed'])
        self.assertEqual(Examples.files_in_store(first)['TABS.CPU'],
                         self.page_state(first)['memory'])

    def test_names_at_the_eight_character_limit(self):
        # Eight characters make a program file name, nine do not, whatever the case.
        self.open()
        cases = [('ABCDEFGH.CPU', 'ABCDEFGH.CPU'), ('abcdefg1.cpu', 'ABCDEFG1.CPU'),
                 ('ABCDEFGHI.CPU', None), ('abcdefgh1.cpu', None)]
        for upload_name, listed in cases:
            with self.subTest(upload_name):
                path = os.path.join(self.work, upload_name)
                with open(path, 'wb') as f:
                    f.write(bytes([len(upload_name)] * 256))
                before = self.page_state()['files']
                self.set_upload_file(path)
                if listed:
                    self.wait_for(lambda: listed in self.page_state()['files'], listed)
                else:
                    # Asked for a name, offering a free valid one; no answer.
                    offered = self.answer_dialog(None)['defaultPrompt']
                    self.assertRegex(offered, r'^ABCDEFG[A-Z0-9]\.CPU$')
                    self.assertNotIn(offered, before)
                    self.wait_for(lambda: self.page_state()['message'].startswith(
                        f'{upload_name}: der Name muss'), upload_name)
                    self.assertEqual(self.page_state()['files'], before)

    def answer_dialog(self, text, accept=True):
        """Answers the page's next dialog (a prompt with `text`, None: cancelled); its parameters."""
        dialog = self.browser.wait_event('Page.javascriptDialogOpening')
        self.assertIsNotNone(dialog, 'the page asked nothing')
        params = {'accept': accept and text is not None}
        if text is not None and dialog['params']['type'] == 'prompt':
            params['promptText'] = text
        self.browser.call('Page.handleJavaScriptDialog', **params)
        return dialog['params']

    def test_repeated_download_names_and_several_files_at_once(self):
        # "TEST (1).CPU" goes in as TEST1.CPU; when that is taken the page asks, offering a
        # free name; several files go in at once.
        self.open()
        paths = []
        for n, name in enumerate(['TEST (1).CPU', 'PAIR_A.CPU', 'PAIR_B.CPU']):
            path = os.path.join(self.work, 'many', name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'wb') as f:
                f.write(bytes([n + 1] * 256))
            paths.append(path)
        self.set_upload_file(paths[0])
        self.wait_for(lambda: 'TEST1.CPU' in self.page_state()['files'], 'TEST1.CPU')
        self.set_upload_file(paths[0])  # TEST1.CPU is taken now
        dialog = self.answer_dialog('TEST2')
        self.assertEqual((dialog['type'], dialog['defaultPrompt']), ('prompt', 'TEST2.CPU'))
        self.wait_for(lambda: 'TEST2.CPU' in self.page_state()['files'], 'TEST2.CPU')
        self.set_upload_files(paths[1:])
        self.wait_for(lambda: {'PAIR_A.CPU', 'PAIR_B.CPU'} <= set(self.page_state()['files']),
                      'both files')
        self.assertIn('2 Dateien', self.page_state()['message'])

    def test_several_files_at_once_count_only_those_that_went_in(self):
        # A file refused among several is named with why; the count leaves it out.
        cases = [('', 'DE', '2 Dateien liegen jetzt in /programme; LADEN findet sie. BADDE.CPU '
                  'ist keine Programmdatei: sie hat 10 Byte statt 256.'),
                 ('&lang=en', 'EN', '2 files are now in /programme; LOAD finds them. BADEN.CPU '
                  'is no program file: it has 10 bytes instead of 256.')]
        for query, tag, message in cases:
            with self.subTest(tag):
                self.open('time=virtual' + query)
                paths = []
                for name, size in ((f'GOOD{tag}.CPU', 256), (f'BAD{tag}.CPU', 10),
                                   (f'TEST{tag} (1).CPU', 256)):
                    path = os.path.join(self.work, 'mixed', name)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, 'wb') as f:
                        f.write(bytes([7] * size))
                    paths.append(path)
                self.set_upload_files(paths)
                self.wait_for(lambda: f'TEST{tag}1.CPU' in self.page_state()['files'],
                              f'TEST{tag}1.CPU')
                self.wait_for(lambda: 'programme;' in self.page_state()['message'], 'the message')
                state = self.page_state()
                self.assertIn(f'GOOD{tag}.CPU', state['files'])
                self.assertNotIn(f'BAD{tag}.CPU', state['files'])
                self.assertEqual(state['message'], message)
                self.assertEqual(self.browser.evaluate(
                    "document.getElementById('message').className"), 'error')
        # None goes in: a replace answered no and a file of the wrong size.
        self.open()
        self.set_upload_files([os.path.join(self.work, 'mixed', name)
                               for name in ('GOODDE.CPU', 'BADDE.CPU')])
        self.assertEqual(self.answer_dialog(None, accept=False)['type'], 'confirm')
        self.wait_for(lambda: 'BADDE' in self.page_state()['message'], 'the message')
        self.assertEqual(self.page_state()['message'], 'Die Datei GOODDE.CPU bleibt, wie sie war. '
                         'BADDE.CPU ist keine Programmdatei: sie hat 10 Byte statt 256.')

    def test_deleting_a_file_asks_and_it_stays_gone(self):
        self.open()
        self.keys(SAVED_PROBE.replace('"probe"', '"gone"'))
        self.assertIn('GONE.CPU', self.page_state()['files'])
        self.browser.evaluate("document.getElementById('files').value = 'GONE.CPU';"
                              "document.getElementById('files').dispatchEvent(new Event('change'));"
                              "setTimeout(() => document.getElementById('delete').click(), 0)")
        self.assertEqual(self.answer_dialog(None, accept=False)['type'], 'confirm')
        self.assertIn('GONE.CPU', self.page_state()['files'])  # "no" keeps it
        self.browser.evaluate("setTimeout(() => document.getElementById('delete').click(), 0)")
        dialog = self.answer_dialog('', accept=True)
        self.assertIn('GONE.CPU', dialog['message'])
        self.browser.wait_idle()
        self.assertNotIn('GONE.CPU', self.page_state()['files'])
        self.open()  # a new page: not in the browser's storage either
        self.assertNotIn('GONE.CPU', self.page_state()['files'])
        self.assertNotIn('GONE.CPU', Examples.files_in_store(self.browser))

    def test_the_program_in_memory_is_offered_for_download_first(self):
        # Unsaved changes included: the download gives the memory as it is now.
        self.open()
        self.keys(NEW_PROGRAM)
        state = self.page_state()
        self.assertTrue(state['changed'])
        self.assertEqual(state['files'][0], '')
        self.assertEqual(self.browser.evaluate("document.getElementById('files').value"), '')
        self.browser.evaluate("document.getElementById('download').click()")
        target = os.path.join(self.downloads, 'NONAME.CPU')
        self.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) == 256,
                      'the downloaded program')
        with open(target, 'rb') as f:
            self.assertEqual(list(f.read()), state['memory'])

    def set_upload_files(self, paths):
        document = self.browser.call('DOM.getDocument')
        node = self.browser.call('DOM.querySelector', nodeId=document['root']['nodeId'],
                                 selector='#upload')
        # Not waited for: the page may ask a question before the call returns.
        self.browser.send('DOM.setFileInputFiles', files=paths, nodeId=node['nodeId'])

    def set_upload_file(self, path):
        self.set_upload_files([path])

    def wait_for(self, condition, what, timeout=10):
        deadline = time.time() + timeout
        while not condition():
            if time.time() > deadline:
                self.fail(f'{what} did not come')
            time.sleep(0.05)


class Links(PageCase):
    """Programs carried by links; the leave question."""

    def test_copied_link_carries_the_program_to_a_new_browser(self):
        self.open()
        self.keys(NEW_PROGRAM)
        memory = self.page_state()['memory']
        link = self.browser.evaluate("document.getElementById('copy-link').click();"
                                     "document.getElementById('link').value")
        self.assertIn('#cpu=', link)
        self.assertIn('name=NONAME', link)
        data = link.split('#cpu=')[1].split('&')[0]
        self.assertNotIn('=', data)
        # Trailing zero bytes are left out: a one-instruction program needs 4 bytes.
        linked = list(base64.urlsafe_b64decode(data + '=' * (-len(data) % 4)))
        self.assertEqual(linked, memory[:len(linked)])
        self.assertEqual(memory[len(linked):], [0] * (256 - len(linked)))
        self.assertLessEqual(len(data), 8)

        other = browser.Browser()
        try:
            other.navigate(link)
            other.wait_idle()
            self.assertIn('NONAME.CPU', self.page_state(other)['message'])
            self.keys('ENTER', other)  # the LADEN entry comes with the program's name
            state = self.page_state(other)
            self.assertEqual((state['name'], state['memory']), ('NONAME.CPU', memory))
        finally:
            other.close()

    def test_linked_program_never_replaces_a_different_file(self):
        programs = []
        for text in ('MOV A,01\n', 'MOV A,02\n'):
            source = os.path.join(self.work, 'kept.txt')
            with open(source, 'w') as f:
                f.write(text)
            image = os.path.join(self.work, 'KEPT.CPU')
            subprocess.run([CPUSIM, '--asm', source, '-o', image], check=True,
                           stdout=subprocess.DEVNULL)
            with open(image, 'rb') as f:
                programs.append(f.read())
        links = ['#cpu=' + base64.urlsafe_b64encode(p).decode().rstrip('=') + '&name=kept'
                 for p in programs]
        self.open(fragment=links[0])
        self.keys('ENTER')
        self.assertEqual(bytes(self.page_state()['memory']), programs[0])
        self.open(fragment=links[1])
        self.assertIn('KEPT~1.CPU', self.page_state()['message'])
        self.keys('ENTER')
        state = self.page_state()
        self.assertEqual((state['name'], bytes(state['memory'])), ('KEPT~1.CPU', programs[1]))
        self.open(fragment=links[0])  # the first is still there under its own name
        self.assertIn('als KEPT.CPU bereit', self.page_state()['message'])

    def test_link_with_many_minus_and_underscore_characters(self):
        # 0xFB 0xEF 0xBE encode as "++++" and 0xFF 0xFF 0xFF as "////": base64url's - and _.
        program = (bytes([0xFB, 0xEF, 0xBE, 0xFF, 0xFF, 0xFF]) * 43)[:256]
        data = base64.urlsafe_b64encode(program).decode().rstrip('=')
        self.assertGreater(data.count('-'), 100)
        self.assertGreater(data.count('_'), 100)
        self.open(fragment=f'#cpu={data}&name=minus')
        self.assertIn('als MINUS.CPU bereit', self.page_state()['message'])
        self.assertEqual(self.file_bytes('/programme/MINUS.CPU'), program)

    def test_link_names_at_the_eight_character_limit(self):
        program = bytes([0x42] * 256)
        other = bytes([0x43] * 256)
        self.open()
        self.browser.evaluate("Module.FS.writeFile('/programme/LONGNAME.CPU', "
                              f"new Uint8Array(256).fill({other[0]})); Module.cpusimPage.keepFiles()")
        self.browser.wait_idle()
        data = base64.urlsafe_b64encode(program).decode().rstrip('=')
        cases = [('abcdefgh', 'als ABCDEFGH.CPU bereit'), ('ABCDEFGHI', 'ungültigen Dateinamen'),
                 ('abcdefghi.cpu', 'ungültigen Dateinamen')]
        for name, message in cases:
            with self.subTest(name):
                self.open(fragment=f'#cpu={data}&name={name}')
                self.assertIn(message, self.page_state()['message'])
        self.assertEqual(self.file_bytes('/programme/ABCDEFGH.CPU'), program)
        # An eight-character name taken by other contents: the replacement keeps to eight.
        self.open(fragment=f'#cpu={data}&name=longname')
        self.assertIn('als LONGNA~1.CPU bereit', self.page_state()['message'])
        self.assertEqual(self.file_bytes('/programme/LONGNA~1.CPU'), program)
        self.assertEqual(self.file_bytes('/programme/LONGNAME.CPU'), other)

    def file_bytes(self, path):
        return bytes(self.browser.evaluate(f"Array.from(Module.FS.readFile('{path}'))"))

    def test_short_links_of_short_programs_and_old_links_load_alike(self):
        # A nine-instruction program's link is under 60 characters after #cpu=; the
        # page fills in the zeros left out, and a link of all 256 bytes loads the same.
        source = os.path.join(self.work, 'nine.txt')
        with open(source, 'w') as f:
            f.write('MOV A,01\nMOV B,02\nADD A,B\nMOV C,A\nINC C\nDEC B\nMOV [80],A\n'
                    'MOV [81],C\nJMP 01\n')
        image = os.path.join(self.work, 'NINE.CPU')
        subprocess.run([CPUSIM, '--asm', source, '-o', image], check=True,
                       stdout=subprocess.DEVNULL)
        with open(image, 'rb') as f:
            program = f.read()
        self.open(fragment='#cpu=' + base64.urlsafe_b64encode(program).decode().rstrip('=') +
                  '&name=nine')
        self.keys('ENTER')
        self.assertEqual(bytes(self.page_state()['memory']), program)
        link = self.browser.evaluate("document.getElementById('copy-link').click();"
                                     "document.getElementById('link').value")
        data = link.split('#cpu=')[1].split('&')[0]
        print(f'nine instructions: {len(data)} characters after #cpu=', file=sys.stderr)
        self.assertLess(len(data), 60)
        for name in ('NINE', 'OTHER'):  # the short link into a fresh name, then its program
            with self.subTest(name):
                self.open(fragment=f'#cpu={data}&name={name}')
                self.keys('ENTER')
                state = self.page_state()
                self.assertEqual((state['name'], bytes(state['memory'])), (f'{name}.CPU', program))

    def test_language_code_in_capitals_and_closing_a_message(self):
        self.open('time=virtual&lang=EN')
        self.assert_same_picture('', label='?lang=EN', options=['--lang', 'en'])
        self.open('time=virtual&lang=fr')
        self.assertIn('Die Sprache fr gibt es nicht', self.page_state()['message'])
        self.browser.evaluate("document.getElementById('message-close').click()")
        self.assertEqual(self.page_state()['message'], '')
        self.assertTrue(self.browser.evaluate("document.getElementById('message-close').hidden"))

    def test_same_site_program_address_loads_it(self):
        source = os.path.join(self.work, 'example.txt')
        with open(source, 'w') as f:
            f.write('MOV A,0C\nADD A,B\n90: 12 34\n')
        example = os.path.join(self.served, 'EXAMPLE.CPU')
        subprocess.run([CPUSIM, '--asm', source, '-o', example], check=True,
                       stdout=subprocess.DEVNULL)
        with open(example, 'rb') as f:
            data = list(f.read())
        self.open('time=virtual&program=EXAMPLE.CPU')
        self.keys('ENTER')
        state = self.page_state()
        self.assertEqual((state['name'], state['memory']), ('EXAMPLE.CPU', data))

    def test_bad_or_foreign_links_say_so_and_start_empty(self):
        good = base64.urlsafe_b64encode(bytes(256)).decode().rstrip('=')
        cases = [
            ('', '#cpu=abcde', 'kein gültiges Programm'),
            ('', '#cpu=', 'kein gültiges Programm'),
            ('', '#cpu=' + good + 'AAAA', 'kein gültiges Programm'),
            ('', '#cpu=ab*d', 'kein gültiges Programm'),
            ('', '#cpu=' + good + '&name=../x', 'ungültigen Dateinamen'),
            ('&program=http://192.0.2.1/X.CPU', '', 'nur von dieser Seite'),
            ('&program=MISSING.CPU', '', 'HTTP 404'),
            ('&program=%25E0%25A4%25A.CPU', '', 'ungültigen Dateinamen'),
        ]
        (w, h, empty), _ = run_native(self.native_dir, '')
        for query, fragment, message in cases:
            with self.subTest(query + fragment):
                self.open('time=virtual' + query, fragment)
                state = self.page_state()
                self.assertIn(message, state['message'])
                self.assertEqual(state['name'], '')
                self.assertEqual(self.browser.canvas_pixels(), (w, h, empty))

    def test_a_page_whose_program_cannot_start_says_so(self):
        broken = os.path.join(self.work, 'broken')
        shutil.copytree(SITE, broken)
        with open(os.path.join(broken, 'cpusim.wasm'), 'wb') as f:
            f.write(b'\0asm broken')
        server = browser.Server(broken)
        try:
            self.browser.navigate(server.base + 'index.html')
            deadline = time.time() + 20
            while not self.browser.evaluate('Module.cpusimPage.ended') and time.time() < deadline:
                time.sleep(0.05)
            self.assertIn('abgebrochen', self.page_state()['message'])
        finally:
            server.close()

    def test_leaving_with_a_changed_program_asks_first(self):
        self.open()
        self.keys(NEW_PROGRAM)
        self.assertTrue(self.page_state()['changed'])
        self.browser.evaluate('window.stayedHere = true')
        self.browser.leave_without_asking = False
        try:
            self.browser.send('Page.reload')
            dialog = self.browser.wait_event('Page.javascriptDialogOpening')
            self.assertIsNotNone(dialog, 'no question before leaving')
            self.assertEqual(dialog['params']['type'], 'beforeunload')
            self.browser.call('Page.handleJavaScriptDialog', accept=False)
            self.assertTrue(self.browser.evaluate('window.stayedHere === true'))

            self.keys('F2 F5 ENTER ESC')  # SPEICHERN: nothing left to lose
            self.assertFalse(self.page_state()['changed'])
            self.browser.events.clear()
            self.browser.send('Page.reload')
            self.assertIsNotNone(self.browser.wait_event('Page.loadEventFired', timeout=20))
            self.assertFalse(any(e['method'] == 'Page.javascriptDialogOpening'
                                 for e in self.browser.events))
        finally:
            self.browser.leave_without_asking = True


class Steady(PageCase):
    """A message, the control that closes it or the link field appearing never moves the
    picture: in a wide window, a narrow one (the bar takes several lines) and with the key
    bar open."""

    def canvas_box(self):
        return self.browser.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            ' return [r.x, r.y, r.width, r.height]; })()')

    def settle(self):
        self.browser.evaluate('new Promise(r => setTimeout(() => requestAnimationFrame(() => '
                              'r(1)), 50))', await_promise=True)

    def upload(self, path):
        document = self.browser.call('DOM.getDocument')
        node = self.browser.call('DOM.querySelector', nodeId=document['root']['nodeId'],
                                 selector='#upload')
        self.browser.call('DOM.setFileInputFiles', files=[path], nodeId=node['nodeId'])

    def test_the_page_settles_without_a_layout_shift(self):
        # From the first paint to the program's first picture, nothing on the page moves
        # (the browser's own count of layout shifts), on a phone and on a laptop, in either
        # language (in English the controls show once their texts are in).
        shifts = ('new Promise((resolve) => { let sum = 0; new PerformanceObserver((list) => {'
                  ' for (const e of list.getEntries()) if (!e.hadRecentInput) sum += e.value; })'
                  ".observe({ type: 'layout-shift', buffered: true });"
                  ' setTimeout(() => resolve(sum), 300); })')
        try:
            for width, height, ratio, touch, query in [
                    (412, 823, 1.75, True, ''), (1366, 768, 1, False, ''),
                    (800, 600, 1, False, 'ega'), (1366, 768, 1, False, 'lang=en'),
                    (412, 823, 1.75, True, 'lang=en')]:
                label = f'{width}x{height} {query}'
                with self.subTest(label):
                    self.browser.call('Emulation.setDeviceMetricsOverride', width=width,
                                      height=height, deviceScaleFactor=ratio, mobile=touch)
                    self.browser.call('Emulation.setTouchEmulationEnabled', enabled=touch,
                                      maxTouchPoints=5)
                    self.open(query)
                    self.assertEqual(self.browser.evaluate(shifts, await_promise=True), 0, label)
        finally:
            self.browser.call('Emulation.setTouchEmulationEnabled', enabled=False)
            self.browser.call('Emulation.clearDeviceMetricsOverride')
            self.browser.fit_screen()

    def test_messages_and_the_link_field_leave_the_picture_in_place(self):
        # A file of the wrong size: a message of two lines in the narrow window.
        wrong = os.path.join(self.work, 'KEINPROG.CPU')
        with open(wrong, 'wb') as f:
            f.write(b'\0' * 100)
        copy = "document.getElementById('copy-link').click()"
        try:
            for width, height, key_bar in [(1366, 768, False), (1000, 700, True),
                                           (600, 800, False)]:
                self.browser.call('Emulation.setDeviceMetricsOverride', width=width,
                                  height=height, deviceScaleFactor=1, mobile=False,
                                  screenWidth=640, screenHeight=480)
                self.open()
                if key_bar:
                    self.browser.evaluate("document.getElementById('keybar-switch').click()")
                self.settle()
                before = self.canvas_box()
                for label, action in [('no program to link', lambda: self.browser.evaluate(copy)),
                                      ('a long message', lambda: self.upload(wrong)),
                                      ('the link field', lambda: (self.keys(NEW_PROGRAM),
                                                                  self.browser.evaluate(copy)))]:
                    with self.subTest(f'{width}x{height} {label}'):
                        action()
                        self.settle()
                        message, close_hidden = self.browser.evaluate(
                            "[document.getElementById('message').textContent,"
                            " document.getElementById('message-close').hidden]")
                        self.assertTrue(message and not close_hidden, label)
                        self.assertEqual(self.canvas_box(), before, f'{label}: {message}')
                self.assertFalse(self.browser.evaluate("document.getElementById('link').hidden"))
                # Closing the message leaves it in place too.
                self.browser.evaluate("document.getElementById('message-close').click()")
                self.settle()
                self.assertEqual(self.canvas_box(), before, f'{width}x{height} closed')
        finally:
            self.browser.call('Emulation.clearDeviceMetricsOverride')
            self.browser.fit_screen()


class Pace(PageCase):
    """A Schritt at real pace: the marker's pauses really pass, and end where the native run ends."""

    def test_schritt_at_real_pace(self):
        _, before = run_native(self.native_dir, AT_FIRST_STEP + ' F2')
        _, after = run_native(self.native_dir, AT_FIRST_STEP + ' F2 F2')
        pauses_ms = after['delays']['totalMs'] - before['delays']['totalMs']
        self.assertGreater(pauses_ms, 500)

        self.open('')
        self.keys(AT_FIRST_STEP + ' F2')
        self.keys('F2')
        took = self.browser.evaluate('Module.cpusimPage.waitingSince - Module.cpusimPage.lastEventAt')
        print(f'Schritt: {took:.0f} ms in the browser for {pauses_ms} ms of pauses '
              f'({took / pauses_ms:.3f})', file=sys.stderr)
        self.assertGreaterEqual(took, pauses_ms - 2)
        self.assertLess(took, pauses_ms * 2)
        self.assert_same_picture(AT_FIRST_STEP + ' F2 F2', label='after the Schritt')


    def loop_link(self):
        """A link to a program that counts A up for ever."""
        source = os.path.join(self.work, 'loop.txt')
        with open(source, 'w') as f:
            f.write('loop: INC A\n      JMP loop\n')
        image = os.path.join(self.work, 'LOOP.CPU')
        subprocess.run([CPUSIM, '--asm', source, '-o', image], check=True,
                       stdout=subprocess.DEVNULL)
        with open(image, 'rb') as f:
            return '#cpu=' + base64.urlsafe_b64encode(f.read()).decode().rstrip('=') + '&name=loop'

    def test_a_key_stops_a_lauf_within_a_second(self):
        # Keys are taken during every pause: a Lauf of an endless loop stops on a key
        # after the current micro step, back in the Befehlsbearbeitung's key wait.
        for tempo in ('0', '25'):
            with self.subTest(tempo=tempo):
                self.open(f'tempo={tempo}', self.loop_link())
                self.keys('ENTER ESC F3')  # loaded, back in the main menu, then Bearbeiten
                self.browser.type_script('F9')
                time.sleep(1.5)
                self.assertFalse(self.browser.evaluate('Module.cpusimPage.waiting'), 'no Lauf under way')
                self.browser.type_script('"x"')
                deadline = time.time() + 10
                while not self.browser.evaluate('Module.cpusimPage.waiting') and time.time() < deadline:
                    time.sleep(0.02)
                took = self.browser.evaluate('Module.cpusimPage.waitingSince - Module.cpusimPage.lastEventAt')
                print(f'Lauf at tempo {tempo} stopped {took:.0f} ms after the key', file=sys.stderr)
                self.assertTrue(self.browser.evaluate('Module.cpusimPage.waiting'), 'the Lauf went on')
                self.assertLess(took, 1000)

    def test_plus_during_a_slide_shortens_its_rest(self):
        # At tempo 100 a + pressed early in the Schritt's slide halves the pause of
        # every step that follows, at once, not at the next key wait.
        _, before = run_native(self.native_dir, AT_FIRST_STEP + ' F2', options=['--tempo', '100'])
        _, after = run_native(self.native_dir, AT_FIRST_STEP + ' F2 F2', options=['--tempo', '100'])
        pauses_ms = after['delays']['totalMs'] - before['delays']['totalMs']
        self.assertGreater(pauses_ms, 2000)
        self.open('tempo=100')
        self.keys(AT_FIRST_STEP + ' F2')
        self.browser.evaluate('window.stepStarted = performance.now()')
        self.browser.type_script('F2')
        time.sleep(0.3)
        self.browser.type_script('"+"')
        self.browser.wait_idle()
        took = self.browser.evaluate('Module.cpusimPage.waitingSince - window.stepStarted')
        print(f'Schritt with + after 300 ms: {took:.0f} ms for {pauses_ms} ms of pauses at '
              'tempo 100', file=sys.stderr)
        self.assertLess(took, 0.8 * pauses_ms)
        self.assertEqual(self.browser.evaluate('document.title'), 'cpusim - Tempo 50 ms')


class Pointer(PageCase):
    """A click or tap on a key name the picture shows presses that key."""

    # (scene, script to reach it, the keys its menu lines or window name).
    SCENES = [
        ('main menu', '', ['F1', 'F2', 'F3', 'F4', 'ESC']),
        ('Dateiverwaltung', 'F2', ['F1', 'F2', 'F3', 'F4', 'F5', 'ESC']),
        ('Befehlsbearbeitung', NEW_PROGRAM + ' F3', ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7',
                                                     'F8', 'ESC']),
        ('Editormenue', 'F2 F2 ENTER F3', ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'ESC']),
        ('error window', 'F3 F2', ['ESC']),
        ('help menu', 'F1', ['F1', 'ESC']),
    ]
    # Every key of every scene on the VGA screen in German; on the other screen
    # and language the first and the last key of each scene.
    SETTINGS = ['', 'lang=en', 'ega', 'ega&lang=en']

    def click_key(self, key, kind='mouse'):
        """Clicks (or taps) the middle of the newest place of `key`; False when there is none."""
        place = self.browser.evaluate(
            "(() => { const c = document.getElementById('screen'), r = c.getBoundingClientRect(),"
            f" p = Module.cpusimPage.keyPlaces.find((q) => q.key === '{key}'); if (!p) return null;"
            ' const s = r.width / Module.cpusimPage.drawn.width;'
            ' return [r.left + (p.x + p.w / 2) * s, r.top + (p.y + p.h / 2) * s]; })()')
        if place is None:
            return False
        x, y = place
        if kind == 'touch':
            for kind_ in ('touchStart', 'touchEnd'):
                points = [{'x': x, 'y': y}] if kind_ == 'touchStart' else []
                self.browser.call('Input.dispatchTouchEvent', type=kind_, touchPoints=points)
        else:
            for kind_ in ('mousePressed', 'mouseReleased'):
                self.browser.call('Input.dispatchMouseEvent', type=kind_, x=x, y=y,
                                  button='left', clickCount=1)
        self.browser.wait_idle()
        return True

    def test_a_click_on_each_key_name_gives_the_picture_of_the_key(self):
        for query in self.SETTINGS:
            for scene, script, keys in self.SCENES:
                for key in keys if not query else sorted({keys[0], keys[-1]}):
                    with self.subTest(f'{query or "vga de"}: {scene} {key}'):
                        address = 'time=virtual' + (f'&{query}' if query else '')
                        self.open(address)
                        self.keys(f'{script} {key}')
                        pressed = self.browser.canvas_pixels()
                        self.open(address)
                        self.keys(script)
                        self.assertTrue(self.click_key(key), f'no place for {key}')
                        self.assertTrue(self.browser.canvas_pixels() == pressed,
                                        f'{scene} {key}: the click gives another picture')

    def test_a_click_at_other_shown_sizes_presses_the_key(self):
        # (window, screen, factor): the picture enlarged, reduced in a small window, and
        # drawn at 2 and reduced; each time a click on <F2> of the main menu and on <F2> of
        # the Dateiverwaltung.
        try:
            for (width, height), (screen_w, screen_h), k in [((1300, 900), (640, 480), 1),
                                                             ((500, 420), (640, 480), 1),
                                                             ((1366, 700), (1366, 768), 2)]:
                label = f'{width}x{height} at {k}'
                with self.subTest(label):
                    self.browser.call('Emulation.setDeviceMetricsOverride', width=width,
                                      height=height, deviceScaleFactor=1, mobile=False,
                                      screenWidth=screen_w, screenHeight=screen_h)
                    self.open()
                    shown = self.browser.evaluate("document.getElementById('screen').width")
                    self.assertNotIn(shown / (640 * k), (1, 2, 3, 4), label)
                    for _ in range(2):
                        self.assertTrue(self.click_key('F2'), label)
                    self.assert_same_picture('F2 F2', label=label, options=('--scale', str(k)))
        finally:
            self.browser.call('Emulation.clearDeviceMetricsOverride')
            self.browser.fit_screen()

    def test_a_tap_presses_the_key_and_a_click_beside_the_names_does_nothing(self):
        self.open()
        self.browser.call('Emulation.setTouchEmulationEnabled', enabled=True)
        try:
            self.assertTrue(self.click_key('F2', kind='touch'))
            self.assert_same_picture('F2', label='tap on <F2>')
        finally:
            self.browser.call('Emulation.setTouchEmulationEnabled', enabled=False)
        # The middle of the picture holds no key name: nothing happens there.
        x, y = self.browser.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            ' return [r.left + r.width / 2, r.top + r.height / 2]; })()')
        for kind in ('mousePressed', 'mouseReleased'):
            self.browser.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                              clickCount=1)
        self.browser.wait_idle()
        self.assert_same_picture('F2', label='click on no key name')


class KeyBar(PageCase):
    """The key bar and the on-screen keyboard's path, and the ChromeOS top row."""

    def seen_events(self):
        self.browser.evaluate('window.seen = []; Module.cpusimPage.pushEvent = (line) => seen.push(line)')

    def click(self, selector):
        x, y = self.browser.evaluate(
            f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect();"
            ' return [r.x + r.width / 2, r.y + r.height / 2]; })()')
        for kind in ('mousePressed', 'mouseReleased'):
            self.browser.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                              clickCount=1)

    def test_the_bar_is_shown_by_its_control_and_at_once_on_touch_screens(self):
        self.open()
        hidden = "document.getElementById('keybar').hidden"
        self.assertTrue(self.browser.evaluate(hidden))
        self.click('#keybar-switch')
        self.assertFalse(self.browser.evaluate(hidden))
        self.click('#keybar-switch')
        self.assertTrue(self.browser.evaluate(hidden))
        self.browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        try:
            self.open()
            self.assertFalse(self.browser.evaluate(hidden))
        finally:
            self.browser.call('Emulation.setTouchEmulationEnabled', enabled=False)

    def test_each_key_of_the_bar_reaches_the_program(self):
        self.open()
        self.click('#keybar-switch')
        self.seen_events()
        buttons = self.browser.evaluate(
            "Array.from(document.querySelectorAll('#keybar button[data-key]'), b => b.dataset.key)")
        self.assertEqual(len(buttons), 15)
        for key in buttons:
            with self.subTest(key):
                self.browser.evaluate('seen.length = 0')
                self.click(f'#keybar button[data-key="{key}"]')
                kind, name = key.split(' ')
                self.assertEqual(self.browser.evaluate('seen'),
                                 [f'K {name} -' if kind == 'K' else f'T {name}'])

    def test_the_bar_drives_the_program_as_the_keys_do(self):
        # ERSTELLEN from the bar, then + (the tempo) and ESC: the picture of the same keys.
        self.open()
        self.click('#keybar-switch')
        for key in ('K F2', 'K F2', 'K ENTER', 'K F3', 'T +', 'K ESC'):
            self.click(f'#keybar button[data-key="{key}"]')
            self.browser.wait_idle()
        self.assert_same_picture('F2 F2 ENTER F3 "+" ESC', label='the key bar')

    def test_typing_on_the_on_screen_keyboard(self):
        # "Tastatur" focuses the text field whose input goes to the program, umlauts too.
        self.open()
        self.click('#keybar-switch')
        self.click('#keyboard')
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'typing')
        self.keys('F2 F2 BKSP BKSP BKSP BKSP BKSP BKSP')
        self.browser.call('Input.insertText', text='äb')  # as an on-screen keyboard types
        self.browser.wait_idle()
        self.browser.call('Input.insertText', text='c')
        self.browser.wait_idle()
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').value"), '')
        self.assert_same_picture('F2 F2 BKSP BKSP BKSP BKSP BKSP BKSP "äbc"',
                                 label='typed on the on-screen keyboard')

    def tap(self, selector):
        x, y = self.browser.evaluate(
            f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect();"
            ' return [r.x + r.width / 2, r.y + r.height / 2]; })()')
        for kind in ('touchStart', 'touchEnd'):
            points = [{'x': x, 'y': y}] if kind == 'touchStart' else []
            self.browser.call('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def test_a_bar_key_leaves_the_focus_where_it_was(self):
        # Clicked with the mouse, the keyboard still reaches the program afterwards.
        self.open()
        self.click('#keybar-switch')
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'screen')
        self.click('#keybar button[data-key="K F2"]')
        self.browser.wait_idle()
        self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'screen')
        self.keys('F2 BKSP BKSP BKSP BKSP BKSP BKSP "ab" ENTER ESC')
        self.assert_same_picture('F2 F2 BKSP BKSP BKSP BKSP BKSP BKSP "ab" ENTER ESC',
                                 label='keys after a click on the bar')
        # Reached by Tab, a bar key takes Enter and Space.
        self.seen_events()
        self.browser.evaluate("document.querySelector('#keybar button[data-key=\"K F3\"]').focus()")
        for key, code, vk, text in (('Enter', 'Enter', 13, '\r'), (' ', 'Space', 32, ' ')):
            with self.subTest(code):
                self.browser.evaluate('seen.length = 0')
                key_event = {'key': key, 'code': code, 'windowsVirtualKeyCode': vk}
                self.browser.call('Input.dispatchKeyEvent', type='keyDown', text=text, **key_event)
                self.browser.call('Input.dispatchKeyEvent', type='keyUp', **key_event)
                self.assertEqual(self.browser.evaluate('seen'), ['K F3 -'])
        # Tapped with the on-screen keyboard open, its text field keeps the focus.
        self.browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        try:
            self.open()
            self.tap('#keyboard')
            self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'typing')
            self.seen_events()
            for key in ('K F1', 'T +', 'K ESC'):
                with self.subTest(key):
                    self.browser.evaluate('seen.length = 0')
                    self.tap(f'#keybar button[data-key="{key}"]')
                    kind, name = key.split(' ')
                    self.assertEqual(self.browser.evaluate('seen'),
                                     [f'K {name} -' if kind == 'K' else f'T {name}'])
                    self.assertEqual(self.browser.evaluate('document.activeElement.id'), 'typing')
        finally:
            self.browser.call('Emulation.setTouchEmulationEnabled', enabled=False)

    def test_chromebook_top_row_keys_act_as_function_keys(self):
        row = [('BrowserBack', 166), ('BrowserForward', 167), ('BrowserRefresh', 168),
               ('ZoomToggle', 251), ('LaunchApplication1', 182), ('BrightnessDown', 216),
               ('BrightnessUp', 217), ('AudioVolumeMute', 173), ('AudioVolumeDown', 174),
               ('AudioVolumeUp', 175)]
        agents = [('Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like '
                   'Gecko) Chrome/120.0.0.0 Safari/537.36', True),
                  ('Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) '
                   'Chrome/120.0.0.0 Safari/537.36', False)]
        for agent, chrome_os in agents:
            other = browser.Browser()  # a browser of its own for the other user agent
            try:
                other.call('Emulation.setUserAgentOverride', userAgent=agent)
                self.open(page=other)
                other.evaluate('window.seen = []; Module.cpusimPage.pushEvent = (line) => seen.push(line)')
                for n, (key, code) in enumerate(row, start=1):
                    with self.subTest(f'{key} on {"ChromeOS" if chrome_os else "Linux"}'):
                        other.evaluate('seen.length = 0')
                        for kind in ('rawKeyDown', 'keyUp'):
                            other.call('Input.dispatchKeyEvent', type=kind, key=key, code=key,
                                       windowsVirtualKeyCode=code, modifiers=8 if n == 2 else 0)
                        expected = [f'K F{n} {"s" if n == 2 else "-"}'] if chrome_os else []
                        self.assertEqual(other.evaluate('seen'), expected)
            finally:
                other.close()


class Access(PageCase):
    """Accessibility: axe-core finds no violation, the keyboard focus leaves the picture and
    comes back, every control is reachable and visibly focused, and a live region follows
    the menu lines."""

    AXE = None  # axe-core's script, installed by the test set-up (page_ready.sh)

    @classmethod
    def setUpClass(cls):
        path = os.path.join(os.path.dirname(SITE), 'test-tools', 'node_modules', 'axe-core',
                            'axe.min.js')
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                cls.AXE = f.read()
        super().setUpClass()

    def violations(self):
        self.browser.evaluate(self.AXE)
        return self.browser.evaluate(
            'axe.run(document, {resultTypes: ["violations"]}).then((r) => r.violations.map('
            '(v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`))',
            await_promise=True)

    def test_axe_finds_no_violation(self):
        if not self.AXE:
            self.skipTest('axe-core is not installed (npm missing)')
        # With the key bar open, then the instruction reference and the lessons too.
        for query in ('time=virtual', 'time=virtual&lang=en', 'time=virtual&lang=fr'):
            with self.subTest(query):
                self.open(query)
                self.browser.evaluate("document.getElementById('keybar-switch').click()")
                self.assertEqual(self.violations(), [])
                self.browser.evaluate("document.getElementById('reference').open = true;"
                                      "document.getElementById('lessons').open = true")
                deadline = time.time() + 10
                while (not self.browser.evaluate("document.querySelectorAll('#lessons li').length")
                       and time.time() < deadline):
                    time.sleep(0.05)
                self.assertEqual(self.violations(), [], 'with the reference and the lessons open')
                # Each drop-down lies inside the window, its table's start too.
                boxes = self.browser.evaluate(
                    "Array.from(document.querySelectorAll('#panels .cs-body'), (e) => {"
                    ' const r = e.getBoundingClientRect();'
                    ' return r.left >= 0 && r.right <= innerWidth && r.width > 0; })')
                self.assertEqual(boxes, [True, True])

    def test_focus_leaves_the_picture_and_comes_back_by_its_keys(self):
        self.open()
        focused = 'document.activeElement.id'
        self.assertEqual(self.browser.evaluate(focused), 'screen')
        leave = {'key': 'E', 'code': 'KeyE', 'windowsVirtualKeyCode': 69, 'modifiers': 2 | 8}
        for expected in ('upload', 'screen'):
            for kind in ('rawKeyDown', 'keyUp'):
                self.browser.call('Input.dispatchKeyEvent', type=kind, **leave)
            self.assertEqual(self.browser.evaluate(focused), expected)
        self.browser.wait_idle()
        self.assert_same_picture('', label='the program took none of it')
        # Out of the picture, Tab goes through every control, each visibly focused.
        for kind in ('rawKeyDown', 'keyUp'):
            self.browser.call('Input.dispatchKeyEvent', type=kind, **leave)
        self.browser.evaluate("document.getElementById('keybar-switch').click();"
                              "document.getElementById('upload').focus()")
        reached = []
        for _ in range(40):
            element = self.browser.evaluate(
                '(() => { const e = document.activeElement, s = getComputedStyle(e.matches('
                '"#upload") ? e.parentElement : e); return [e.id || e.textContent,'
                ' s.outlineStyle !== "none" && parseFloat(s.outlineWidth) > 0]; })()')
            reached.append(element[0])
            self.assertTrue(element[1], f'{element[0]} is focused without a visible sign')
            self.browser.type_script('TAB')
            if self.browser.evaluate(focused) == 'screen':
                break
        for control in ('upload', 'files', 'download', 'copy-link', 'screen-switch', 'lang-switch',
                        'fullscreen', 'keybar-switch', 'F1', 'F10', 'ESC', 'keyboard', 'typing'):
            self.assertIn(control, reached)

    def test_live_region_follows_the_menu_lines_and_the_schritt(self):
        for script in ('', 'F2', AT_FIRST_STEP + ' F2'):
            with self.subTest(script or 'main menu'):
                self.open()
                self.keys(script)
                _, native = run_native(self.native_dir, script)
                lines = [' '.join(line.split()) for line in native['menuLines'][:2]]
                self.assertEqual(self.browser.evaluate("document.getElementById('live')"
                                                       '.textContent'),
                                 ' – '.join(line for line in lines if line))
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('live').getAttribute('aria-live')"), 'polite')


    def test_the_line_under_the_picture_reads_the_micro_step(self):
        for query, options in (('time=virtual', []), ('time=virtual&lang=en', ['--lang', 'en'])):
            with self.subTest(query):
                self.open(query)
                region = "document.getElementById('step-sentence')"
                self.assertEqual(self.browser.evaluate(f'{region}.textContent'), '')
                self.keys(AT_FIRST_STEP + ' F2')
                _, native = run_native(self.native_dir, AT_FIRST_STEP + ' F2', options=options)
                sentence = native['microSteps'][-1]['sentence']
                self.assertTrue(sentence)
                self.assertEqual(self.browser.evaluate(f'{region}.textContent'), sentence)
                self.assertEqual(self.browser.evaluate(f"{region}.getAttribute('aria-live')"),
                                 'polite')

class Installable(PageCase):
    """The page as an app: Chromium finds its manifest and can install it, in either
    language, and the icons are the program's own drawing, kept for offline use too."""

    # The colours of the icon's drawing: the screen's black, white, light grey and yellow.
    DRAWN = {(0, 0, 0), (255, 255, 255), (170, 170, 170), (255, 255, 85)}

    def icon(self, url):
        with urllib.request.urlopen(url, timeout=10) as response:
            return browser.decode_png(response.read())

    def test_chromium_can_install_the_page_in_either_language(self):
        for query, name, start in (('', 'CPU-Simulator', ''),
                                   ('lang=en', 'CPU Simulator', '?lang=en')):
            with self.subTest(name):
                self.open(query)
                # The page links its language's manifest as it starts; Chromium fetches the
                # new one in the background, so wait until that is the one it holds.
                wanted = 'manifest-en.webmanifest' if query else 'manifest.webmanifest'
                deadline = time.monotonic() + 10
                while True:
                    found = self.browser.call('Page.getAppManifest')
                    if found['url'].endswith('/' + wanted) or time.monotonic() > deadline:
                        break
                    time.sleep(0.05)
                self.assertTrue(found['url'].endswith('/' + wanted), found['url'])
                errors = self.browser.call('Page.getInstallabilityErrors')
                self.assertEqual(errors['installabilityErrors'], [])
                self.assertEqual(found['errors'], [])
                manifest = json.loads(found['data'])
                self.assertEqual((manifest['name'], manifest['display']), (name, 'standalone'))
                # Relative, so the folder works wherever it is served.
                self.assertEqual((manifest['start_url'], manifest['scope']), ('./' + start, './'))
                self.assertEqual(found['parsed']['scope'], self.server.base)
                purposes = set()
                for entry in manifest['icons']:
                    width, height, rgb = self.icon(urllib.parse.urljoin(found['url'], entry['src']))
                    self.assertEqual(f'{width}x{height}', entry['sizes'], entry['src'])
                    colours = {tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)}
                    corner = tuple(rgb[:3])
                    if entry['purpose'] == 'maskable':
                        # Drawn smaller to the edges on white; edges blend.
                        self.assertEqual(corner, (255, 255, 255), entry['src'])
                        self.assertLessEqual(self.DRAWN, colours, entry['src'])
                    else:
                        self.assertEqual(corner, (0, 0, 0), entry['src'])  # the frame
                        self.assertEqual(colours, self.DRAWN, entry['src'])
                    purposes.add(entry['purpose'])
                self.assertEqual(purposes, {'any', 'maskable'})
                sizes = {e['sizes'] for e in manifest['icons'] if e['purpose'] == 'any'}
                self.assertLessEqual({'192x192', '512x512'}, sizes)

    def test_the_service_worker_keeps_the_manifest_and_icons(self):
        self.open()
        self.browser.evaluate('navigator.serviceWorker.ready', await_promise=True)
        manifest = json.loads(self.browser.call('Page.getAppManifest')['data'])
        names = ['manifest.webmanifest', 'manifest-en.webmanifest'] + [
            e['src'] for e in manifest['icons']]
        kept = self.browser.evaluate(
            'caches.keys().then((keys) => caches.open(keys[0])).then((cache) => Promise.all('
            f'{json.dumps(names)}.map((name) => cache.match(name).then((r) => !!r))))',
            await_promise=True)
        self.assertEqual(dict(zip(names, kept)), {name: True for name in names})


class Offline(unittest.TestCase):
    """The service worker: after the first visit the page starts with the server stopped, and
    a new build is kept as a whole in place of the old one."""

    def setUp(self):
        # Cleanups, so that what a failed set-up made goes too.
        self.work = tempfile.mkdtemp(prefix='cpusim-web-offline-')
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.served = os.path.join(self.work, 'site')
        shutil.copytree(SITE, self.served)
        self.server = browser.Server(self.served)
        self.addCleanup(self.server.close)
        self.browser = browser.Browser()
        self.addCleanup(self.browser.close)

    def visit(self, query='time=virtual'):
        self.browser.navigate(self.server.base + 'index.html?' + query)
        self.browser.wait_idle(timeout=30)

    def kept_versions(self):
        return self.browser.evaluate('caches.keys()', await_promise=True)

    def worker_ready(self):
        return self.browser.evaluate(
            "navigator.serviceWorker.ready.then((r) => r.active.scriptURL)", await_promise=True)

    def test_reload_with_the_server_stopped(self):
        self.visit()
        self.assertIn('sw.js?v=', self.worker_ready())
        self.visit()
        self.assertTrue(self.browser.evaluate('!!navigator.serviceWorker.controller'))
        self.server.close()
        self.visit('time=virtual&lang=en')  # another address of the same page, offline
        native_dir = os.path.join(self.work, 'native')
        os.mkdir(native_dir)
        (w, h, native), _ = run_native(native_dir, '', options=['--lang', 'en'])
        self.assertEqual(self.browser.canvas_pixels(), (w, h, native))

    def test_a_new_build_is_kept_as_a_whole(self):
        self.visit()
        self.worker_ready()
        with open(os.path.join(self.served, 'version.txt')) as f:
            old = f.read().strip()
        self.assertEqual(self.kept_versions(), [f'cpusim-{old}'])
        # A new build: another version, and a changed file.
        with open(os.path.join(self.served, 'page.css'), 'a') as f:
            f.write('/* new build */\n')
        with open(os.path.join(self.served, 'version.txt'), 'w') as f:
            f.write('newbuild\n')
        self.visit()
        deadline = time.time() + 20
        while self.kept_versions() != ['cpusim-newbuild'] and time.time() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.kept_versions(), ['cpusim-newbuild'])
        kept = self.browser.evaluate(
            "caches.open('cpusim-newbuild').then((c) => c.match('page.css'))"
            '.then((r) => r.text())', await_promise=True)
        self.assertIn('new build', kept)


class Settings(PageCase):
    """?tempo= and ?lang= from the address, and the language control."""

    def test_tempo_from_the_address_paces_a_schritt(self):
        _, before = run_native(self.native_dir, AT_FIRST_STEP + ' F2', options=['--tempo', '5'])
        _, after = run_native(self.native_dir, AT_FIRST_STEP + ' F2 F2', options=['--tempo', '5'])
        pauses_ms = after['delays']['totalMs'] - before['delays']['totalMs']
        _, slow_before = run_native(self.native_dir, AT_FIRST_STEP + ' F2')
        _, slow_after = run_native(self.native_dir, AT_FIRST_STEP + ' F2 F2')
        self.assertLess(pauses_ms, slow_after['delays']['totalMs'] - slow_before['delays']['totalMs'])

        self.open('tempo=5')
        self.keys(AT_FIRST_STEP + ' F2')
        self.keys('F2')
        took = self.browser.evaluate('Module.cpusimPage.waitingSince - Module.cpusimPage.lastEventAt')
        self.assertGreaterEqual(took, pauses_ms - 2)
        self.assertLess(took, pauses_ms * 2 + 100)

    def test_tempo_keys_go_on_from_the_rung_of_the_address(self):
        # + goes one rung faster from where the address put the tempo, named in the
        # page's title as in the window's; a value that is no rung is reported and
        # the default holds.
        script = AT_FIRST_STEP + ' "+"'
        cases = [('tempo=50', ['--tempo', '50'], 'Tempo 25 ms', None),
                 ('tempo=0', ['--tempo', '0'], 'Tempo 0 ms', None),
                 ('tempo=7', [], 'Tempo 10 ms', 'Das Tempo 7 gibt es nicht'),
                 ('tempo=25ms', [], 'Tempo 10 ms', 'Das Tempo 25ms gibt es nicht')]
        for query, options, title, message in cases:
            with self.subTest(query):
                self.open('time=virtual&' + query)
                self.keys(script)
                self.assertEqual(self.browser.evaluate('document.title'), 'cpusim - ' + title)
                self.assert_same_picture(script, label=query, options=options)
                shown = self.page_state()['message']
                if message:
                    self.assertIn(message, shown)
                else:
                    self.assertEqual(shown, '')

    def test_english_from_the_address(self):
        scenes = [('main menu', ''), ('help topic', 'F1 F2'), ('error window', 'F3 F2'),
                  ('Schritt midway', AT_FIRST_STEP + ' F2 F2')]
        for label, script in scenes:
            with self.subTest(label):
                self.open('time=virtual&lang=en')
                self.keys(script)
                self.assert_same_picture(script, label=label, options=['--lang', 'en'])
        self.assertEqual(self.page_texts(), {
            'lang': 'en', 'download': 'Download', 'upload': 'Upload program',
            'files': 'File in the directory', 'switch': 'Deutsch', 'fullscreen': 'Full screen'})
        self.assertIn('lang=de', self.language_switch())

    def test_unknown_language_is_reported_and_german_holds(self):
        self.open('time=virtual&lang=fr')
        self.assertIn('Die Sprache fr gibt es nicht', self.page_state()['message'])
        self.assert_same_picture('', label='German main menu')
        self.assertEqual(self.page_texts()['download'], 'Herunterladen')

    def test_language_control_switches_to_english_and_back(self):
        self.open()
        self.assertEqual(self.page_texts()['switch'], 'English')
        for lang in ('en', 'de'):
            with self.subTest(lang):
                link = self.language_switch()
                self.assertIn(f'lang={lang}', link)
                self.assertIn('time=virtual', link)  # the other settings stay
                self.browser.events.clear()
                self.browser.evaluate("document.getElementById('lang-switch').click()")
                self.assertIsNotNone(self.browser.wait_event('Page.loadEventFired', timeout=20))
                self.browser.wait_idle()
                self.assertEqual(self.page_texts()['lang'], lang)
                self.assert_same_picture('', label=lang, options=['--lang', lang])

    def page_texts(self):
        return self.browser.evaluate(
            "({lang: document.documentElement.lang,"
            " download: document.getElementById('download').textContent,"
            " upload: document.querySelector('#upload-label span').textContent,"
            " files: document.getElementById('files').getAttribute('aria-label'),"
            " switch: document.getElementById('lang-switch').textContent,"
            " fullscreen: document.getElementById('fullscreen').textContent})")

    def language_switch(self):
        return self.browser.evaluate("document.getElementById('lang-switch').href")


class Examples(PageCase):
    """The lesson programs of examples/ in the program directory and by link."""

    def example(self, name):
        with open(os.path.join(SITE, 'examples', name), 'rb') as f:
            return f.read()

    def example_names(self):
        return sorted(n for n in os.listdir(os.path.join(SITE, 'examples')) if n.endswith('.CPU'))

    def test_first_start_puts_them_into_the_directory(self):
        names = self.example_names()
        self.assertIn('SUMME.CPU', names)
        self.open()
        self.assertEqual(sorted(set(self.page_state()['files']) & set(names)), names)
        self.keys('F2 F4 "summe" ENTER')
        state = self.page_state()
        self.assertEqual((state['name'], bytes(state['memory'])), ('SUMME.CPU', self.example('SUMME.CPU')))

    def test_own_files_are_kept_and_removed_or_changed_ones_stay_so(self):
        own, changed = bytes([0x01] * 256), bytes([0x02] * 256)
        other = browser.Browser()
        try:
            # A directory kept from before, with a file of its own named like an example.
            other.navigate(self.server.base + 'examples/programs.txt')
            self.store(other, "s.put({bytes: new Uint8Array(256).fill(1), time: 1}, 'SUMME.CPU')")
            self.open(page=other)
            files = self.files_in_store(other)
            self.assertEqual(files['SUMME.CPU'], list(own))
            self.assertEqual(files['KOPIE.CPU'], list(self.example('KOPIE.CPU')))
            # The user changes one and removes another; neither comes back.
            self.store(other, "s.put({bytes: new Uint8Array(256).fill(2), time: 2}, 'KOPIE.CPU');"
                              "s.delete('MULT.CPU')")
            self.open(page=other)
            files = self.files_in_store(other)
            self.assertEqual(files['KOPIE.CPU'], list(changed))
            self.assertNotIn('MULT.CPU', files)
            self.assertNotIn('MULT.CPU', self.page_state(other)['files'])
            self.assertIn('ZAEHLEN.CPU', self.page_state(other)['files'])
        finally:
            other.close()

    def test_teacher_link_to_an_example(self):
        self.open('time=virtual&program=examples/SUMME.CPU')
        self.assertIn('SUMME.CPU', self.page_state()['message'])
        self.keys('ENTER')
        state = self.page_state()
        self.assertEqual((state['name'], bytes(state['memory'])), ('SUMME.CPU', self.example('SUMME.CPU')))

    @staticmethod
    def store(page, action):
        """Runs `action` on the page's file store `s` (opened as the page opens it)."""
        page.evaluate("new Promise((done, fail) => { const r = indexedDB.open('cpusim', 1);"
                      " r.onupgradeneeded = () => r.result.createObjectStore('files');"
                      " r.onsuccess = () => { const t = r.result.transaction('files', 'readwrite');"
                      f" const s = t.objectStore('files'); {action};"
                      " t.oncomplete = () => { r.result.close(); done(true); };"
                      " t.onerror = fail; }; r.onerror = fail; })", await_promise=True)

    @staticmethod
    def files_in_store(page):
        return page.evaluate(
            "new Promise((done) => { const r = indexedDB.open('cpusim', 1); r.onsuccess = () => {"
            " const found = {}; const c = r.result.transaction('files').objectStore('files')"
            ".openCursor(); c.onsuccess = () => { const k = c.result; if (!k) { r.result.close();"
            " done(found); return; } if (k.value.bytes) found[k.key] = Array.from(k.value.bytes);"
            " k.continue(); }; }; })", await_promise=True)


class Tasks(PageCase):
    """A task from the site or the link: its title and text above the canvas, and the check of
    the program in memory."""

    SUMME2 = 'examples/aufgaben/SUMME2.AUF'

    def task_state(self, page=None):
        page = page or self.browser
        deadline = time.time() + 20
        while True:
            state = page.evaluate(
                '(() => { const s = Module.cpusimTask; if (!s || !(s.task || s.error)) return null;'
                " const text = (id) => document.getElementById(id).textContent;"
                " return {title: document.querySelector('#task h1').textContent,"
                " text: document.querySelector('#task .task-text').textContent,"
                " shown: !document.getElementById('task').hidden, error: s.error,"
                " cases: Array.from(document.querySelectorAll('#task .task-cases li'))"
                '.map(li => li.textContent),'
                " summary: text('task-summary'),"
                " results: Array.from(document.querySelectorAll('#task-results li'))"
                '.map(li => [li.className, li.textContent])}; })()')
            if state is not None:
                return state
            if time.time() > deadline:
                self.fail('the task did not come')
            time.sleep(0.05)

    def check(self, page=None):
        page = page or self.browser
        page.evaluate("document.getElementById('task-check').click()")
        return self.task_state(page)

    def test_task_of_the_site_with_its_solution_passes(self):
        self.open(f'time=virtual&task={self.SUMME2}&program=examples/aufgaben/loesung/SUMME2.CPU')
        state = self.task_state()
        self.assertTrue(state['shown'])
        self.assertEqual(state['title'], 'Summe zweier Zahlen')
        self.assertEqual(state['text'],
                         'Addiere die Bytes an 80 und 81 und schreibe die Summe nach 82.')
        self.assertEqual(state['cases'][0], 'Fall 1: [80]=03 [81]=04 ⇒ Programmende [82]=07')
        self.assertEqual(state['cases'][-1], '1 verdeckter Fall')
        self.assertEqual(self.check()['summary'],
                         'Es ist kein Programm im Arbeitsspeicher: erst LADEN oder ERSTELLEN.')
        self.keys('ENTER')  # LADEN with the linked program's name
        state = self.check()
        self.assertEqual(state['summary'], 'Alle Fälle bestanden.')
        self.assertEqual([r[0] for r in state['results']], ['passed'] * 4)
        self.assertEqual(state['results'][3][1], 'Fall 4 (verdeckt): bestanden')

    def test_wrong_program_fails_with_what_was_expected(self):
        self.open(f'time=virtual&task={self.SUMME2}&program=examples/aufgaben/falsch/SUMME2.CPU')
        self.task_state()
        self.keys('ENTER')
        state = self.check()
        self.assertEqual(state['results'][0],
                         ['failed', 'Fall 1: nicht bestanden – erwartet Programmende [82]=07, '
                          'erhalten Programmende [82]=06'])
        self.assertEqual(state['results'][3], ['failed', 'Fall 4 (verdeckt): nicht bestanden'])
        self.assertIn('1/4 Fälle', state['summary'])

    def test_check_while_the_program_waits_changes_nothing_of_it(self):
        text = 'title: A\ncase: => Programmende A=0C\nhidden: => Programmende A=0D\n'
        data = base64.urlsafe_b64encode(text.encode()).decode().rstrip('=')
        self.open('time=virtual', f'#task={data}')
        self.task_state()
        self.keys(NEW_PROGRAM)
        state = self.check()
        self.assertEqual([r[0] for r in state['results']], ['passed', 'failed'])
        self.assertIn('1/2 Fälle', state['summary'])
        self.keys('F3 F3')
        self.assert_same_picture(NEW_PROGRAM + ' F3 F3', label='after the check')

    def test_task_carried_in_the_link_in_english(self):
        text = ('title: Summe\ntitle.en: Sum\ntext.en: Add 80 and 81.\n'
                'case: [80]=01 [81]=02 => Programmende [82]=03\n')
        data = base64.urlsafe_b64encode(text.encode()).decode().rstrip('=')
        self.open('time=virtual&lang=en', f'#task={data}')
        state = self.task_state()
        self.assertEqual((state['title'], state['text']), ('Sum', 'Add 80 and 81.'))
        self.keys('F2 F2 ENTER ESC')  # ERSTELLEN: an empty program named NONAME.CPU
        state = self.check()
        self.assertEqual(state['results'][0][0], 'failed')
        self.assertIn('expected Program end [82]=03, got Program end [82]=00',
                      state['results'][0][1])
        link = self.browser.evaluate("document.getElementById('copy-link').click();"
                                     "document.getElementById('link').value")
        self.assertIn(f'&task={data}', link)

    def test_bad_tasks_are_reported_and_nothing_is_checked(self):
        bad = base64.urlsafe_b64encode(b'case: [80]=01\n').decode().rstrip('=')
        for query, fragment, error in [
                ('time=virtual', f'#task={bad}', 'AUFGABE.AUF:1: dem Fall fehlt =>'),
                ('time=virtual', '#task=%%%', 'Der Link enthält keine gültige Aufgabe'),
                ('time=virtual', '#task=' + base64.urlsafe_b64encode(b'title: \xff\n').decode(),
                 'Der Link enthält keine gültige Aufgabe'),
                ('time=virtual&task=http://example.invalid/T.AUF', '',
                 'Aufgaben werden nur von dieser Seite geladen'),
                ('time=virtual&task=examples/aufgaben/NONE.AUF', '',
                 'Die Aufgabe examples/aufgaben/NONE.AUF konnte nicht geladen werden (HTTP 404)')]:
            self.open(query, fragment)
            state = self.task_state()
            self.assertTrue(state['shown'])
            self.assertTrue(state['error'].startswith(error), (fragment or query, state['error']))
            self.assertTrue(self.browser.evaluate(
                "document.getElementById('task-check').parentElement.hidden"))

    def test_without_a_task_the_page_has_no_task_section(self):
        self.open()
        self.assertIsNone(self.browser.evaluate("document.getElementById('task')"))


class Size(unittest.TestCase):
    """The size budget of the page: wasm <= 620 KB, whole page <= 280 KB gzipped (600 and
    250 KB before the 18 numbered lessons with German and English headers, the instruction
    reference, the micro-step sentences and the breakpoints took their part of it, 270 KB
    before the app's manifests and icons and the upload of changed rectangles). The
    pre-compressed copies are not counted: a server sends one form of a file."""

    def test_page_fits_its_size_budget(self):
        wasm = os.path.getsize(os.path.join(SITE, 'cpusim.wasm'))
        transfer = 0  # every file of the folder, the lesson programs in examples/ too
        for folder, _, names in os.walk(SITE):
            for name in names:
                if name.endswith(('.gz', '.br')):
                    continue  # pre-compressed copies of files counted already
                with open(os.path.join(folder, name), 'rb') as f:
                    transfer += len(gzip.compress(f.read(), 9))
        print(f'wasm {wasm} bytes, page {transfer} bytes gzipped', file=sys.stderr)
        self.assertLessEqual(wasm, 620 * 1024)
        self.assertLessEqual(transfer, 280 * 1024)

    def test_larger_files_have_pre_compressed_copies(self):
        # For servers that send NAME.gz or NAME.br in place of NAME: the same bytes.
        brotli = shutil.which('brotli')
        names = [n for n in os.listdir(SITE) if n.endswith(('.wasm', '.js', '.html', '.css'))]
        self.assertLessEqual({'cpusim.wasm', 'cpusim.js', 'index.html', 'page.css'}, set(names))
        for name in names:
            with self.subTest(name):
                with open(os.path.join(SITE, name), 'rb') as f:
                    data = f.read()
                with open(os.path.join(SITE, name + '.gz'), 'rb') as f:
                    self.assertEqual(gzip.decompress(f.read()), data)
                if brotli:
                    unpacked = subprocess.run([brotli, '-d', '-c', os.path.join(SITE, name + '.br')],
                                              check=True, capture_output=True).stdout
                    self.assertEqual(unpacked, data)

    def test_page_fetches_nothing_from_elsewhere(self):
        # Every page, script, style sheet and manifest of the site folder.
        names = []
        for folder, _, files in os.walk(SITE):
            names += [os.path.relpath(os.path.join(folder, n), SITE) for n in files
                      if n.endswith(('.html', '.js', '.css', '.webmanifest'))]
        self.assertLessEqual({'index.html', 'page.js', 'reference.js', 'isa_data.js', 'disk.js',
                              'sw.js', 'cpusim.js', 'manifest.webmanifest'}, set(names))
        for name in names:
            with open(os.path.join(SITE, name), encoding='utf-8') as f:
                text = f.read()
            for marker in ('http://', 'https://', '//cdn', 'import('):
                self.assertFalse(marker in text, f'{name} holds {marker}')


def main():
    global SITE, CPUSIM
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--cpusim', required=True)
    args, rest = parser.parse_known_args()
    SITE, CPUSIM = os.path.abspath(args.site), os.path.abspath(args.cpusim)
    if not os.path.exists(os.path.join(SITE, 'index.html')):
        print(f'the page is not built in {SITE} (make web builds it)')
        return 1
    needs_browser = not rest or any(r not in ('Size',) for r in rest)
    if needs_browser and not browser.CHROMIUM:
        print('skipped: chromium is not installed')
        return SKIPPED
    program = unittest.main(argv=[sys.argv[0], '-v'] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
