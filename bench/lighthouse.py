#!/usr/bin/python3
"""Lighthouse's performance score of the web page (its mobile profile: a slow
phone on a slow network, simulated), on a local server, the median of several
runs, with the parts the score is made of. Budget: a score of at least 0.95.
The server sends the build's pre-compressed copies of files, as servers set up
for them do (static_server.py); with --plain it sends every file as it is.

Lighthouse comes from npm, pinned by bench/lighthouse/package-lock.json, and is
installed into TOOLS (by `make bench`, or here when it is missing or its lock
changed). The server and the headless Chromium are started here on 127.0.0.1,
a fresh browser for every run, and ended by their process ids.

Usage: lighthouse.py --site FOLDER [--tools FOLDER] [--runs N] [--query QUERY] [--plain]
                     [--keep DIR]"""
import argparse
import filecmp
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
import browser  # noqa: E402

BUDGET = 0.95
# The audits the performance score is made of, in Lighthouse's order.
PARTS = [
    ('first-contentful-paint', 'first paint'),
    ('largest-contentful-paint', 'largest paint'),
    ('total-blocking-time', 'blocking time'),
    ('cumulative-layout-shift', 'layout shift'),
    ('speed-index', 'speed index'),
]
# Further audits worth a look when the score is low.
HINTS = ['render-blocking-resources', 'interactive', 'server-response-time']


class PackedServer:
    """static_server.py for one folder on 127.0.0.1, ended by its process id."""

    def __init__(self, folder):
        self.port = browser.free_port()
        self.proc = subprocess.Popen(['/usr/bin/python3', os.path.join(HERE, 'static_server.py'),
                                      folder, str(self.port)],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f'http://127.0.0.1:{self.port}/'
        if not browser.wait_until_serving(self.base + 'index.html', self.proc):
            self.close()
            raise RuntimeError('the web server did not start')

    def close(self):
        browser.end_process(self.proc)


def install_tools(tools):
    """Lighthouse into `tools` as the lock names it; the path of its command."""
    lock = os.path.join(HERE, 'lighthouse', 'package-lock.json')
    kept = os.path.join(tools, 'package-lock.json')
    command = os.path.join(tools, 'node_modules', '.bin', 'lighthouse')
    if not (os.path.exists(command) and os.path.exists(kept) and filecmp.cmp(lock, kept, False)):
        os.makedirs(tools, exist_ok=True)
        for name in ('package.json', 'package-lock.json'):
            shutil.copy(os.path.join(HERE, 'lighthouse', name), tools)
        subprocess.run(['npm', 'ci', '--ignore-scripts', '--no-audit', '--no-fund',
                        '--loglevel=error'], cwd=tools, check=True)
    return command


def run_once(command, url, work, keep=None):
    """One Lighthouse run against a browser of its own; the report as a dict."""
    page = browser.Browser()
    try:
        page.close_connection()  # Lighthouse opens its own connection
        out = os.path.join(work, 'report.json')
        subprocess.run([command, url, f'--port={page.port}', '--only-categories=performance',
                        '--output=json', f'--output-path={out}', '--quiet',
                        '--max-wait-for-load=60000'],
                       check=True, stdout=subprocess.DEVNULL, timeout=300)
        with open(out) as f:
            report = json.load(f)
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(out, os.path.join(keep, f'report-{len(os.listdir(keep)) + 1}.json'))
        return report
    finally:
        page.close()


def describe(report):
    audits = report['audits']
    score = report['categories']['performance']['score']
    parts = '  '.join(f'{label} {audits[key]["displayValue"]} ({audits[key]["score"]:.2f})'
                      for key, label in PARTS)
    return score, parts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--tools', help='folder for the npm tools (default: next to the site)')
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--query', default='', help='page settings, e.g. lang=en')
    parser.add_argument('--plain', action='store_true',
                        help='send the files as they are, not their pre-compressed copies')
    parser.add_argument('--keep', help='folder to keep the JSON reports in')
    args = parser.parse_args()
    if not browser.CHROMIUM:
        print('lighthouse: chromium is not installed')
        return 0
    if not shutil.which('npm'):
        print('lighthouse: npm is not installed')
        return 0
    tools = args.tools or os.path.join(os.path.dirname(os.path.abspath(args.site)), 'bench-tools')
    command = install_tools(tools)

    server = browser.Server(args.site) if args.plain else PackedServer(args.site)
    scores, reports = [], []
    try:
        url = server.base + 'index.html' + (f'?{args.query}' if args.query else '')
        with tempfile.TemporaryDirectory() as work:
            for n in range(args.runs):
                report = run_once(command, url, work, args.keep)
                score, parts = describe(report)
                print(f'run {n + 1}: performance {score:.2f}  {parts}')
                scores.append(score)
                reports.append(report)
    finally:
        server.close()
    median = statistics.median(scores)
    middle = reports[sorted(range(len(scores)), key=lambda i: scores[i])[len(scores) // 2]]
    audits = middle['audits']
    hints = '  '.join(f'{key} {audits[key].get("displayValue") or audits[key]["score"]}'
                      for key in HINTS if key in audits)
    sent = 'files as they are' if args.plain else 'pre-compressed copies sent'
    print(f'Lighthouse performance (mobile, {sent}), median of {len(scores)}: {median:.2f} '
          f'(budget {BUDGET}); the median run: {describe(middle)[1]}; {hints}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
