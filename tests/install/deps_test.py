#!/usr/bin/python3
"""Set-up by need: which Debian packages each make target installs, and how
scripts/install-deps.sh installs them as root, through sudo, or, with neither,
names them in one line. dpkg, apt-get, sudo and id are stand-ins in a folder of
their own on PATH, so nothing is installed.

Usage: deps_test.py --source FOLDER [unittest arguments]"""
import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
WEB_TOOLS = ('emscripten', 'chromium', 'nodejs', 'lintian')


def script():
    return os.path.join(SOURCE, 'scripts', 'install-deps.sh')


def listed(*needs):
    out = subprocess.run([script(), '--list', *needs], capture_output=True, text=True, check=True)
    return out.stdout.split()


class Needs(unittest.TestCase):
    def test_each_target_takes_what_it_needs(self):
        run, web, test = listed('run'), listed('web'), listed('test')
        for tool in WEB_TOOLS:
            self.assertNotIn(tool, run, 'make run')
        self.assertIn('libsdl2-dev', run)
        self.assertIn('emscripten', web)
        for tool in ('chromium', 'lintian', 'libsdl2-dev'):
            self.assertNotIn(tool, web, 'make web')
        self.assertTrue(set(run) | set(web) <= set(test))
        for tool in ('chromium', 'lintian', 'python3-websocket', 'libgtest-dev', 'clang'):
            self.assertIn(tool, test)
        self.assertEqual(len(test), len(set(test)), 'each package once')

    def test_npm_only_where_none_is_on_path(self):
        work = tempfile.mkdtemp(prefix='cpusim-deps-npm-')
        try:
            for name in ('bash', 'env', 'cat'):
                os.symlink(shutil.which(name), os.path.join(work, name))
            def packages():
                out = subprocess.run([shutil.which('bash'), script(), '--list', 'test'],
                                     capture_output=True, text=True, check=True,
                                     env={'PATH': work})
                return out.stdout.split()
            self.assertIn('npm', packages())
            npm = os.path.join(work, 'npm')
            with open(npm, 'w') as f:
                f.write('#!/bin/sh\n')
            os.chmod(npm, stat.S_IRWXU)
            self.assertNotIn('npm', packages())
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_makefile_targets_name_their_need(self):
        with open(os.path.join(SOURCE, 'Makefile')) as f:
            makefile = f.read()
        for target, need in (('deps', 'run'), ('deps-web', 'web'), ('deps-test', 'test')):
            self.assertIn(f'{target}:\n\t@./scripts/install-deps.sh {need}\n', makefile)
        self.assertIn('\nrun: build\n', makefile)
        self.assertIn('\nbuild: deps\n', makefile)
        self.assertIn('\nweb: deps-web ', makefile)


class Installing(unittest.TestCase):
    """The script with dpkg reporting every package missing."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='cpusim-deps-test-')
        self.bin = os.path.join(self.work, 'bin')
        os.mkdir(self.bin)
        self.log = os.path.join(self.work, 'calls')
        for name in ('bash', 'env', 'cat'):
            os.symlink(shutil.which(name), os.path.join(self.bin, name))
        self.stub('dpkg', 'exit 1')
        self.stub('apt-get', f'echo "apt-get $*" >> {self.log}')

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def stub(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, 'w') as f:
            f.write(f'#!{shutil.which("bash")}\n{body}\n')
        os.chmod(path, stat.S_IRWXU)

    def run_script(self, uid):
        self.stub('id', f'echo {uid}')
        result = subprocess.run([shutil.which('bash'), script(), 'run'], capture_output=True,
                                text=True, env={'PATH': self.bin}, timeout=30)
        calls = []
        if os.path.exists(self.log):
            with open(self.log) as f:
                calls = f.read().splitlines()
        return result, calls

    def test_as_root_apt_get_runs_without_sudo(self):
        self.stub('sudo', f'echo "sudo $*" >> {self.log}')
        result, calls = self.run_script(0)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(calls), 2, calls)
        self.assertTrue(calls[0].startswith('apt-get update'), calls)
        self.assertTrue(calls[1].startswith('apt-get install -y'), calls)
        for p in listed('run'):
            self.assertIn(p, calls[1].split())

    def test_a_user_installs_through_sudo(self):
        self.stub('sudo', f'echo "sudo $*" >> {self.log}; "$@"')
        result, calls = self.run_script(1000)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual([c.split()[0] for c in calls], ['sudo', 'apt-get', 'sudo', 'apt-get'])

    def test_without_root_or_sudo_one_line_names_the_packages(self):
        result, calls = self.run_script(1000)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(calls, [])
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn('apt-get install ' + ' '.join(listed('run')), lines[0])


def main():
    global SOURCE
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    args, rest = parser.parse_known_args()
    SOURCE = os.path.abspath(args.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
