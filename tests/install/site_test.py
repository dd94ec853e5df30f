#!/usr/bin/python3
"""The web folder to hand out (make site): the zip holds the page's folder with
its notes on serving it, the unpacked folder serves the page from a plain static
server, and the single cpusim.html starts from file:// in Chromium, with the
lesson programs, the same picture as the served page, and its note where the
browser keeps no storage.

Usage: site_test.py --site FOLDER --source FOLDER --version V [unittest arguments]
Exit code 77 (skipped) when Chromium is not installed; 1 when the page is not built."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'web'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'scripts'))
import browser  # noqa: E402
import make_site  # noqa: E402

SITE = SOURCE = VERSION = None
SKIPPED = 77
# In the Dateiverwaltung with the LADEN dialog open: the program directory's files listed.
LOAD_DIALOG = 'F2 F4'


def lesson_programs():
    return sorted(n[:-4] + '.CPU' for n in os.listdir(os.path.join(SOURCE, 'examples'))
                  if n.endswith('.ASM'))


class Site(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix='cpusim-site-test-')
        made = subprocess.run(['/usr/bin/python3', os.path.join(SOURCE, 'scripts', 'make_site.py'),
                               '--site', SITE, '--version', VERSION, '--out', cls.work],
                              capture_output=True, text=True, timeout=120)
        if made.returncode != 0:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise RuntimeError(made.stderr)
        cls.zip = os.path.join(cls.work, f'cpusim-web-{VERSION}.zip')
        cls.single = os.path.join(cls.work, 'cpusim.html')
        cls.unpacked = os.path.join(cls.work, 'unpacked')
        with zipfile.ZipFile(cls.zip) as z:
            z.extractall(cls.unpacked)
        cls.folder = os.path.join(cls.unpacked, f'cpusim-web-{VERSION}')
        cls.server = browser.Server(cls.folder)
        try:
            cls.browser = browser.Browser()
        except Exception:
            cls.server.close()
            shutil.rmtree(cls.work, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def start(self, url, tab=None):
        tab = tab or self.browser
        tab.navigate(url)
        tab.wait_idle()
        return tab

    def files_and_message(self, tab):
        return tab.evaluate("({files: Array.from(document.getElementById('files').options)"
                            ".map(o => o.value), message: document.getElementById('message')"
                            '.textContent})')

    def test_zip_holds_the_folder_and_its_notes(self):
        with zipfile.ZipFile(self.zip) as z:
            names = set(z.namelist())
            self.assertIsNone(z.testzip())
            notes = {n: z.read(f'cpusim-web-{VERSION}/{n}').decode('utf-8')
                     for n in ('LIESMICH.txt', 'README.txt')}
        top = f'cpusim-web-{VERSION}/'
        self.assertTrue(all(n.startswith(top) for n in names), names)
        site_files = set()
        for root, _, files in os.walk(SITE):  # the pre-compressed copies stay out
            site_files |= {os.path.relpath(os.path.join(root, f), SITE) for f in files
                           if not f.endswith(('.gz', '.br'))}
        self.assertEqual({n[len(top):] for n in names},
                         site_files | {'cpusim.html', 'LIESMICH.txt', 'README.txt'})
        for name, text in notes.items():
            self.assertIn(VERSION, text, name)
            self.assertIn('cpusim.html', text, name)
            self.assertIn('http.server', text, name)
        # Only the lesson programs and their sources are published.
        lessons = lesson_programs()
        examples = os.path.join(self.folder, 'examples')
        self.assertEqual(sorted(n for n in os.listdir(examples)
                                if n != 'programs.txt' and os.path.isfile(os.path.join(examples, n))),
                         sorted(lessons + [n[:-4] + '.ASM' for n in lessons]))

    def test_served_folder_and_single_file_start_alike(self):
        served = self.start(self.server.base + 'index.html?time=virtual')
        state = self.files_and_message(served)
        self.assertEqual(state['files'], lesson_programs())
        self.assertEqual(state['message'], '')
        served.type_script(LOAD_DIALOG)
        served.wait_idle()
        served_picture = served.canvas_pixels()

        single = self.start('file://' + self.single + '?time=virtual', self.browser.new_tab())
        state = self.files_and_message(single)
        self.assertEqual(state['files'], lesson_programs(), state['message'])
        # Chromium keeps storage for a file opened from disk: nothing to say then.
        self.assertEqual(state['message'], '')
        single.type_script(LOAD_DIALOG)
        single.wait_idle()
        self.assertEqual(single.canvas_pixels(), served_picture, 'the LADEN dialog as served')
        # The single file fetched nothing: no file beside it is needed.
        self.assertEqual(os.listdir(self.work).count('cpusim.wasm'), 0)

    def test_single_file_takes_tasks_and_programs_of_its_own_folder(self):
        """?task= and ?program= name files below examples/, answered from the file itself."""
        tasks = os.path.join(SITE, 'examples', 'aufgaben')
        if not os.path.isdir(tasks):
            self.skipTest('the page carries no tasks')
        task = sorted(n for n in os.listdir(tasks) if n.endswith('.AUF'))[0]
        with open(os.path.join(tasks, task), encoding='utf-8') as f:
            title = next(line.split(':', 1)[1].strip() for line in f if line.startswith('title:'))
        tab = self.start(f'file://{self.single}?time=virtual&task=examples/aufgaben/{task}'
                         '&program=examples/SUMME.CPU', self.browser.new_tab())
        deadline = time.time() + 20
        while time.time() < deadline and title not in tab.evaluate('document.body.innerText'):
            time.sleep(0.05)
        text = tab.evaluate('document.body.innerText')
        self.assertIn(title, text)
        self.assertNotIn('nicht geladen', text)
        self.assertIn('SUMME.CPU', self.files_and_message(tab)['message'])

    def test_single_file_without_storage_says_programs_are_kept_by_download(self):
        tab = self.browser.new_tab()
        tab.call('Page.addScriptToEvaluateOnNewDocument',
                 source="Object.defineProperty(window, 'indexedDB', {value: undefined});")
        for query, word in (('time=virtual', 'Herunterladen'), ('time=virtual&lang=en', 'download')):
            self.start('file://' + self.single + '?' + query, tab)
            state = self.files_and_message(tab)
            self.assertIn(word, state['message'])
            self.assertEqual(state['files'], lesson_programs())


class Bundle(unittest.TestCase):
    """The single file's one module made of the page's modules."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='cpusim-bundle-test-')
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def modules(self, files):
        for name, text in files.items():
            with open(os.path.join(self.work, name), 'w', encoding='utf-8') as f:
                f.write(text)

    def test_modules_come_in_the_browsers_order_without_imports_and_exports(self):
        # a.js and b.js import each other; c.js, a second entry, imports both.
        self.modules({
            'a.js': "import { b } from './b.js';\nexport const a = 1;\nexport function f() { return b; }\n",
            'b.js': "import { a,\n  f } from './a.js';\nexport let b = 2;\n",
            'c.js': "import { a } from './a.js';\nimport { b } from './b.js';\nconst c = a + b;\n",
        })
        self.assertEqual(make_site.module_order(self.work, ['a.js', 'c.js']), ['b.js', 'a.js', 'c.js'])
        text = make_site.bundle(self.work, ['a.js', 'c.js'])
        self.assertNotIn('import', text)
        self.assertNotIn('export', text)
        self.assertLess(text.index('let b = 2'), text.index('const a = 1'))
        self.assertIn('function f() { return b; }', text)

    def test_what_one_scope_cannot_take_is_refused(self):
        cases = [
            ({'a.js': "import { x } from './b.js';\nconst stage = 1;\n",
              'b.js': "export const x = 1;\nfunction stage() {}\n"}, 'stage'),
            ({'a.js': "export default 1;\n"}, 'export default'),
            ({'a.js': "export { y };\nconst y = 1;\n"}, 'export {'),
            ({'a.js': "import * as b from './b.js';\n", 'b.js': ''}, 'import *'),
        ]
        for files, said in cases:
            with self.subTest(said):
                shutil.rmtree(self.work)
                os.mkdir(self.work)
                self.modules(files)
                with self.assertRaises(SystemExit) as refused:
                    make_site.bundle(self.work, ['a.js'])
                self.assertIn(said, str(refused.exception))


def main():
    global SITE, SOURCE, VERSION
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--source', required=True)
    parser.add_argument('--version', required=True)
    args, rest = parser.parse_known_args()
    SITE, SOURCE, VERSION = os.path.abspath(args.site), os.path.abspath(args.source), args.version
    if not browser.CHROMIUM:
        print('skipped: chromium is not installed')
        sys.exit(SKIPPED)
    if not os.path.isfile(os.path.join(SITE, 'index.html')):
        print(f'the page is not built in {SITE} (make web builds it)')
        sys.exit(1)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
