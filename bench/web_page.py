#!/usr/bin/python3
"""Budgets of the web page, measured in a headless Chromium on a local server:
the time of the first picture after the page starts loading (budget 300 ms,
browser cache off), the pace of a Schritt at real time against the sum of its
pauses (budget: within 2 %), the processor time of the browser at factor 1
beyond a blank page, during a Lauf (budget 10 % of a core, from its 11th
second on; its first seconds, which hold the browser's compile of the busy
code, are printed beside it) and waiting for a key (budget 1 %), and the page's size (wasm <= 620 KB, all files <= 280 KB
gzipped).

Usage: web_page.py --site FOLDER --cpusim BINARY [--loads N] [--steps N] [--cpu-runs N]
                   [--only size,load,cpu]"""
import argparse
import base64
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browser  # noqa: E402

# ERSTELLEN, one instruction, the Befehlsbearbeitung with IP back at 01.
AT_FIRST_STEP = 'F2 F2 ENTER F3 F2 "mov a,0c" ENTER ESC ESC F3 F5 F5'


def pauses_ms(cpusim, script):
    """Sum of the pauses the native headless runner counts for a script."""
    with tempfile.TemporaryDirectory() as work:
        state = os.path.join(work, 'state.json')
        subprocess.run([os.path.abspath(cpusim), '--headless', '--keys', script, '--state', state], cwd=work,
                       check=True, stdout=subprocess.DEVNULL)
        with open(state) as f:
            return json.load(f)['delays']['totalMs']


# The second of a Lauf from which its share is held to the budget.
LAUF_SETTLED_S = 11

# A program that counts A up for ever, for the Lauf.
LOOP_SOURCE = 'loop: INC A\n      JMP loop\n'


def browser_cpu_seconds(root_pid):
    """User and system time of a process and all its descendants, in seconds."""
    children, times = {}, {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        pid = int(entry)
        children.setdefault(int(fields[1]), []).append(pid)
        times[pid] = int(fields[11]) + int(fields[12])
    total, todo = 0, [root_pid]
    while todo:
        pid = todo.pop()
        total += times.get(pid, 0)
        todo.extend(children.get(pid, []))
    return total / os.sysconf('SC_CLK_TCK')


def cpu_share(page, seconds=5.0):
    """Share of one core the browser uses over `seconds`."""
    start_cpu, start = browser_cpu_seconds(page.proc.pid), time.monotonic()
    time.sleep(seconds)
    return (browser_cpu_seconds(page.proc.pid) - start_cpu) / (time.monotonic() - start)


def spread(values, digits=1):
    return (f'median {statistics.median(values):.{digits}f}  min {min(values):.{digits}f}  '
            f'max {max(values):.{digits}f}  (n={len(values)})')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--cpusim', required=True)
    parser.add_argument('--loads', type=int, default=10)
    parser.add_argument('--steps', type=int, default=3)
    parser.add_argument('--cpu-runs', type=int, default=1,
                        help='processor time measurements (the median is the figure)')
    parser.add_argument('--only', default='size,load,cpu',
                        help='the parts to measure: size, load (first picture, pace), cpu')
    args = parser.parse_args()
    parts = set(args.only.split(','))
    if not browser.CHROMIUM:
        print('web_page: chromium is not installed')
        return 0

    if 'size' in parts:
        print_size(args.site)
    server = browser.Server(args.site)
    page = browser.Browser()
    try:
        page.call('Network.enable')
        page.call('Network.setCacheDisabled', cacheDisabled=True)
        if 'load' in parts:
            measure_load(page, server, args)
        if 'cpu' in parts:
            measure_cpu(page, server, args.cpusim, args.cpu_runs)
    finally:
        page.close()
        server.close()
    return 0


def print_size(site):
    """The wasm and the gzipped sum of the site's files (pre-compressed copies not counted)."""
    wasm = os.path.getsize(os.path.join(site, 'cpusim.wasm'))
    transfer = 0
    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith(('.gz', '.br')):
                continue
            with open(os.path.join(folder, name), 'rb') as f:
                transfer += len(gzip.compress(f.read(), 9))
    print(f'size: wasm {wasm / 1024:.1f} KB (budget 620), page {transfer / 1024:.1f} KB gzipped '
          f'(budget 280)')


def measure_load(page, server, args):
    """The first picture's time and the pace of a Schritt, at factors 1 and 2."""
    step_ms = (pauses_ms(args.cpusim, AT_FIRST_STEP + ' F2 F2') -
               pauses_ms(args.cpusim, AT_FIRST_STEP + ' F2'))
    # A window and screen for resolution factor 1, then for factor 2 (the page draws at
    # the factor of the screen).
    for width, height, screen in ((1000, 560, (640, 480)), (1400, 1100, (1280, 960))):
        page.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=1, mobile=False, screenWidth=screen[0],
                  screenHeight=screen[1])
        first = []
        for _ in range(args.loads):
            page.navigate(server.base + 'index.html')
            page.wait_idle()
            first.append(page.evaluate('Module.cpusimPage.firstFrameMs'))
        k = page.evaluate('Module.cpusimPage.drawn.width') // 640
        print(f'factor {k}: first picture after the page starts loading, ms: {spread(first)} '
              '(budget 300)')
        ratios = []
        for _ in range(args.steps):
            page.navigate(server.base + 'index.html')
            page.wait_idle()
            page.type_script(AT_FIRST_STEP + ' F2')
            page.wait_idle()
            page.type_script('F2')
            page.wait_idle()
            took = page.evaluate('Module.cpusimPage.waitingSince - Module.cpusimPage.lastEventAt')
            ratios.append(took / step_ms)
        print(f'factor {k}: Schritt at real pace / its pauses ({step_ms} ms): '
              f'{spread(ratios, 4)} (budget 1.02)')


def measure_cpu(page, server, cpusim, runs):
    """The browser's processor time at factor 1 beyond a blank page, waiting for a key
    and during a Lauf, each the median of `runs` measurements (a blank page before each)."""
    # A screen of the picture's size: the page draws at factor 1.
    page.call('Emulation.setDeviceMetricsOverride', width=1000, height=560, deviceScaleFactor=1,
              mobile=False, screenWidth=640, screenHeight=480)
    with tempfile.TemporaryDirectory() as work:
        source, image = os.path.join(work, 'loop.txt'), os.path.join(work, 'LOOP.CPU')
        with open(source, 'w') as f:
            f.write(LOOP_SOURCE)
        subprocess.run([os.path.abspath(cpusim), '--asm', source, '-o', image], check=True,
                       stdout=subprocess.DEVNULL)
        with open(image, 'rb') as f:
            data = base64.urlsafe_b64encode(f.read()).decode().rstrip('=')
    blanks, waits, starts, laufs = [], [], [], []
    for _ in range(runs):
        page.navigate('about:blank')
        time.sleep(1)  # the page before it has gone
        blank = cpu_share(page)
        page.navigate(server.base + f'index.html#cpu={data}&name=loop')
        page.wait_idle()
        page.type_script('ENTER ESC F3')
        page.wait_idle()
        # Not while the service worker keeps the site's files after the first visit.
        page.evaluate("'serviceWorker' in navigator ? navigator.serviceWorker.ready.then(() => 1) "
                      ': 1', await_promise=True)
        time.sleep(1)
        factor = page.evaluate('Module.cpusimPage.drawn.width') // 640
        waits.append(100 * (cpu_share(page) - blank))
        page.type_script('F9')
        # A Lauf's first seconds also hold the browser's one-time optimising compile of
        # the program's busy code; the budget is for the Lauf that goes on after it.
        time.sleep(1)
        starts.append(100 * (cpu_share(page) - blank))
        time.sleep(LAUF_SETTLED_S - 1 - 5)
        laufs.append(100 * (cpu_share(page) - blank))
        page.type_script('"x"')
        blanks.append(100 * blank)
    print(f'factor {factor}: processor time beyond a blank page (blank: {spread(blanks)} % of a core): '
          f'waiting for a key {spread(waits)} % (budget 1), Lauf from its second '
          f'{LAUF_SETTLED_S} on {spread(laufs)} % (budget 10), its seconds 1 to 6 '
          f'{spread(starts)} %')


if __name__ == '__main__':
    sys.exit(main())
