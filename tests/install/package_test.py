#!/usr/bin/python3
"""The Debian package and the install of a release build, checked in place:
lintian, the package's files and control fields, the unpacked program running
(--version, a lesson with --run, a headless screenshot), the layout of
make install under PREFIX and DESTDIR, the man page, and make uninstall.

Usage: package_test.py --build FOLDER --source FOLDER --version V [unittest arguments]"""
import argparse
import configparser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD = SOURCE = VERSION = None
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
APP_ID = 'org.cpusim.cpusim'


def lessons():
    """The lesson names: each examples/NAME.ASM of the sources."""
    return sorted(n[:-4] for n in os.listdir(os.path.join(SOURCE, 'examples')) if n.endswith('.ASM'))


def expected_files(prefix):
    """Every file an install under `prefix` (no leading slash) must hold."""
    files = {f'{prefix}/bin/cpusim',
             f'{prefix}/share/applications/{APP_ID}.desktop',
             f'{prefix}/share/metainfo/{APP_ID}.metainfo.xml',
             f'{prefix}/share/icons/hicolor/scalable/apps/cpusim.svg',
             f'{prefix}/share/man/man1/cpusim.1.gz',
             f'{prefix}/share/doc/cpusim/copyright',
             f'{prefix}/share/doc/cpusim/changelog.gz',
             f'{prefix}/share/lintian/overrides/cpusim'}
    files |= {f'{prefix}/share/icons/hicolor/{s}x{s}/apps/cpusim.png' for s in ICON_SIZES}
    for name in lessons():
        files |= {f'{prefix}/share/cpusim/examples/{name}.CPU',
                  f'{prefix}/share/cpusim/examples/{name}.ASM'}
    # The tasks for --check with their programs, as committed.
    examples = os.path.join(SOURCE, 'examples')
    for folder, _, names in os.walk(os.path.join(examples, 'aufgaben')):
        for name in names:
            if name.endswith(('.AUF', '.ASM', '.CPU')):
                relative = os.path.relpath(os.path.join(folder, name), examples)
                files.add(f'{prefix}/share/cpusim/examples/{relative}')
    return files


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    assert head[:8] == b'\x89PNG\r\n\x1a\n', f'{path} is no PNG'
    return struct.unpack('>II', head[16:24])


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kw)


class Installed:
    """Checks that hold for an unpacked package and for an install alike."""

    def check_program(self, root, prefix):
        program = os.path.join(root, prefix, 'bin', 'cpusim')
        version = run([program, '--version'])
        self.assertEqual((version.returncode, version.stdout), (0, f'cpusim {VERSION}\n'))
        lesson = os.path.join(root, prefix, 'share', 'cpusim', 'examples', 'SUMME.CPU')
        result = run([program, '--run', lesson, '--quiet'])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.strip().splitlines()[-1], 'Programmende')
        # A headless run of the lesson: LADEN takes it (ENTER), the message closes (ESC).
        work = tempfile.mkdtemp(prefix='cpusim-package-run-')
        try:
            shutil.copy(lesson, work)
            shot = os.path.join(work, 'shot.png')
            headless = run([program, '--headless', '--keys', 'ENTER ESC', '--screenshot', shot,
                            'SUMME'], cwd=work)
            self.assertEqual(headless.returncode, 0, headless.stderr)
            self.assertEqual(png_size(shot), (640, 480))
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def check_files(self, root, prefix):
        self.assertEqual(files_under(os.path.join(root, prefix)),
                         {f[len(prefix) + 1:] for f in expected_files(prefix)})
        share = os.path.join(root, prefix, 'share')
        for name in lessons():
            # The installed lesson programs are the committed ones.
            with open(os.path.join(share, 'cpusim', 'examples', name + '.CPU'), 'rb') as f:
                installed = f.read()
            with open(os.path.join(SOURCE, 'examples', name + '.CPU'), 'rb') as f:
                self.assertEqual(installed, f.read(), name)
        for s in ICON_SIZES:
            self.assertEqual(png_size(os.path.join(share, 'icons', 'hicolor', f'{s}x{s}', 'apps',
                                                   'cpusim.png')), (s, s))
        ET.parse(os.path.join(share, 'icons', 'hicolor', 'scalable', 'apps', 'cpusim.svg'))
        desktop = configparser.ConfigParser(interpolation=None)
        desktop.optionxform = str
        desktop.read(os.path.join(share, 'applications', APP_ID + '.desktop'), encoding='utf-8')
        entry = desktop['Desktop Entry']
        for key in ('Name', 'Name[de]', 'Comment', 'Comment[de]', 'GenericName', 'GenericName[de]'):
            self.assertTrue(entry.get(key), key)
        self.assertEqual(entry['Exec'], 'cpusim --user-folder')
        self.assertEqual(entry['Icon'], 'cpusim')
        info = ET.parse(os.path.join(share, 'metainfo', APP_ID + '.metainfo.xml')).getroot()
        self.assertEqual(info.findtext('id'), APP_ID)
        self.assertEqual(info.find('releases/release').get('version'), VERSION)
        self.assertEqual(info.find('launchable').text, APP_ID + '.desktop')

    def check_man_page(self, root, prefix):
        """man cpusim finds the page; it renders without warnings and names every option."""
        env = dict(os.environ, MANPATH=os.path.join(root, prefix, 'share', 'man'), MANWIDTH='100',
                   MAN_KEEP_FORMATTING='0', LC_ALL='C.UTF-8')
        page = run(['man', '--warnings', 'cpusim'], env=env)
        self.assertEqual(page.returncode, 0, page.stderr)
        self.assertEqual(page.stderr.strip(), '', 'groff warnings')
        # Without the overstrikes of bold and underlined text.
        text = re.sub('.\x08', '', page.stdout).replace('\u2010', '-').replace('\u2212', '-')
        for section in ('SYNOPSIS', 'OPTIONS', 'KEYS', 'FILES', 'EXIT STATUS'):
            self.assertTrue(section in text, section)
        program = os.path.join(root, prefix, 'bin', 'cpusim')
        help_text = run([program, '--help']).stdout
        options = {w.rstrip(',') for line in help_text.splitlines() for w in line.split()
                   if w.startswith('--') and len(w) > 2 and w[2].isalpha()}
        options = {o.split('=')[0].rstrip('.,)') for o in options}
        self.assertGreater(len(options), 15)
        for option in sorted(options):
            self.assertTrue(option in text, f'the man page names {option}')
        for key in ('F9', 'F10', 'Shift+F10', 'Ctrl+F1', 'ESC'):
            self.assertTrue(key in text, key)


class Deb(unittest.TestCase, Installed):
    def setUp(self):
        self.deb = os.path.join(BUILD, f'cpusim_{VERSION}_amd64.deb')
        self.assertTrue(os.path.isfile(self.deb), f'{self.deb} was not built (make deb)')
        self.root = tempfile.mkdtemp(prefix='cpusim-deb-test-')

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_lintian_reports_no_error(self):
        if not shutil.which('lintian'):
            self.fail('lintian is not installed (scripts/install-deps.sh test installs it)')
        result = run(['lintian', '--fail-on', 'error', self.deb])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn('E: ', result.stdout)

    def test_control_fields(self):
        fields = run(['dpkg-deb', '--field', self.deb, 'Package', 'Version', 'Architecture',
                      'Depends', 'Section']).stdout
        values = dict(line.split(': ', 1) for line in fields.splitlines())
        self.assertEqual(values['Package'], 'cpusim')
        self.assertEqual(values['Version'], VERSION)
        self.assertEqual(values['Architecture'], 'amd64')
        depends = [d.split()[0] for d in values['Depends'].split(', ')]
        for needed in ('libsdl2-2.0-0', 'libgif7', 'libc6'):
            self.assertIn(needed, depends)

    def test_contents_listed(self):
        listing = run(['dpkg-deb', '--contents', self.deb])
        self.assertEqual(listing.returncode, 0, listing.stderr)
        files = set()
        for line in listing.stdout.splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            self.assertEqual(owner, 'root/root', path)
            if not mode.startswith('d'):
                files.add(path[2:] if path.startswith('./') else path)
                self.assertIn(mode, ('-rw-r--r--', '-rwxr-xr-x'), path)
        self.assertEqual(files, expected_files('usr'))

    def test_unpacked_program_runs(self):
        unpack = run(['dpkg-deb', '--extract', self.deb, self.root])
        self.assertEqual(unpack.returncode, 0, unpack.stderr)
        self.check_program(self.root, 'usr')
        self.check_files(self.root, 'usr')
        self.check_man_page(self.root, 'usr')
        # Stripped: the package carries no debugging sections.
        sections = run(['objdump', '-h', os.path.join(self.root, 'usr', 'bin', 'cpusim')]).stdout
        self.assertNotIn('.debug_info', sections)


class Install(unittest.TestCase, Installed):
    """make install with PREFIX and DESTDIR, then make uninstall."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='cpusim-install-test-')
        self.root = os.path.join(self.work, 'root')
        # A list of its own, so a real install's list stays as it is.
        self.list = os.path.join(self.work, 'installed-files.txt')

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def make(self, target):
        return run(['make', '--no-print-directory', '-C', SOURCE, target, f'BUILD={BUILD}',
                    'PREFIX=/opt/cpusim-test', f'DESTDIR={self.root}', f'INSTALL_LIST={self.list}',
                    'JOBS=2'])

    def test_layout_and_uninstall(self):
        install = self.make('install')
        self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
        prefix = 'opt/cpusim-test'
        self.assertEqual(files_under(self.root), expected_files(prefix))
        self.check_program(self.root, prefix)
        self.check_files(self.root, prefix)
        self.check_man_page(self.root, prefix)
        with open(self.list) as f:
            listed = set(f.read().split())
        self.assertEqual(listed, {os.path.join(self.root, p) for p in expected_files(prefix)})
        remove = self.make('uninstall')
        self.assertEqual(remove.returncode, 0, remove.stderr)
        self.assertEqual(files_under(self.root), set())
        for gone in ('share/cpusim', 'share/doc/cpusim'):
            self.assertFalse(os.path.exists(os.path.join(self.root, prefix, gone)), gone)


def main():
    global BUILD, SOURCE, VERSION
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--source', required=True)
    parser.add_argument('--version', required=True)
    args, rest = parser.parse_known_args()
    BUILD, SOURCE, VERSION = os.path.abspath(args.build), os.path.abspath(args.source), args.version
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
