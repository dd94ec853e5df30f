#!/usr/bin/python3
"""The lesson programs and the build: the assembled program is checked against the
committed one, which the build never writes, and the web page's build publishes
the lesson programs and nothing else that lies in examples/ (a student's file
there stays out). Works on copies in a temporary folder.

Usage: lessons_test.py --source FOLDER [unittest arguments]"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = None


class Check(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='cpusim-lessons-test-')

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def check(self, assembled, committed):
        paths = {}
        for name, data in (('assembled', assembled), ('committed', committed)):
            paths[name] = os.path.join(self.work, name + '.CPU')
            if data is not None:
                with open(paths[name], 'wb') as f:
                    f.write(data)
        stamp = os.path.join(self.work, 'checks', 'X.checked')
        result = subprocess.run(['cmake', f'-DASSEMBLED={paths["assembled"]}',
                                 f'-DCOMMITTED={paths["committed"]}', f'-DSTAMP={stamp}', '-P',
                                 os.path.join(SOURCE, 'cmake', 'check_lesson.cmake')],
                                capture_output=True, text=True, timeout=60)
        return result, os.path.exists(stamp), paths['committed']

    def test_assembled_and_committed_compared(self):
        lesson = bytes(range(256))
        other = bytes(255) + b'\x01'
        for label, committed, passes in (('equal', lesson, True), ('differs', other, False),
                                         ('missing', None, False)):
            with self.subTest(label):
                result, stamped, path = self.check(lesson, committed)
                self.assertEqual(result.returncode == 0, passes, result.stderr)
                self.assertEqual(stamped, passes)
                if committed is not None:
                    with open(path, 'rb') as f:
                        self.assertEqual(f.read(), committed, 'the committed file stays')
                if not passes:
                    self.assertIn(path, result.stderr)


class WebLessons(unittest.TestCase):
    """The page's build (the project configured with emcmake; only its file copies are built)."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='cpusim-web-lessons-test-')

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_only_lesson_programs_are_published(self):
        tree = os.path.join(self.work, 'tree')
        shutil.copytree(os.path.join(SOURCE, 'examples'), os.path.join(tree, 'examples'))
        for name in ('CMakeLists.txt', 'VERSION', 'cmake', 'src', 'tools', 'web'):
            os.symlink(os.path.join(SOURCE, name), os.path.join(tree, name))
        # What a student may have left in the folder: a program and a text of their own.
        with open(os.path.join(tree, 'examples', 'MEINS.CPU'), 'wb') as f:
            f.write(bytes(256))
        with open(os.path.join(tree, 'examples', 'notizen.txt'), 'w') as f:
            f.write('meins\n')
        site = os.path.join(self.work, 'site')
        build = os.path.join(self.work, 'build')
        # The copies need no font table and no icons; empty files stand in for them.
        font_table = os.path.join(self.work, 'font_table.cpp')
        open(font_table, 'w').close()
        icons = os.path.join(self.work, 'icons')
        for icon in ('192x192/cpusim.png', '512x512/cpusim.png', '512x512/cpusim-maskable.png'):
            os.makedirs(os.path.dirname(os.path.join(icons, icon)), exist_ok=True)
            open(os.path.join(icons, icon), 'w').close()
        environment = dict(os.environ, NODE_PATH='/usr/share/nodejs')
        configure = subprocess.run(['emcmake', 'cmake', '-S', tree, '-B', build,
                                    f'-DSITE_DIR={site}', f'-DFONT_TABLE={font_table}',
                                    f'-DICON_DIR={icons}'],
                                   capture_output=True, text=True, timeout=300, env=environment)
        self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
        made = subprocess.run(['cmake', '--build', build, '--target', 'examples'],
                              capture_output=True, text=True, timeout=120, env=environment)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        sources = sorted(n for n in os.listdir(os.path.join(SOURCE, 'examples')) if n.endswith('.ASM'))
        programs = [n[:-4] + '.CPU' for n in sources]
        published = os.path.join(site, 'examples')
        self.assertEqual(sorted(n for n in os.listdir(published)
                                if os.path.isfile(os.path.join(published, n))),
                         sorted(sources + programs + ['programs.txt']))
        # programs.txt lists them in the lessons' order: "; Lektion N" in each header.
        def number(source):
            with open(os.path.join(SOURCE, 'examples', source), encoding='utf-8') as f:
                third = f.read().split('\n')[2]
            return int(third.split()[2])
        in_order = [n[:-4] + '.CPU' for n in sorted(sources, key=number)]
        with open(os.path.join(site, 'examples', 'programs.txt')) as f:
            self.assertEqual(f.read().split(), in_order)


def main():
    global SOURCE
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    args, rest = parser.parse_known_args()
    SOURCE = os.path.abspath(args.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
