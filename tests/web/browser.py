"""A local web server and a headless Chromium driven over its DevTools
protocol, for the tests of the web page. Both are started here on 127.0.0.1
and ended by their process ids."""
import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket  # Debian's python3-websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import pngread  # noqa: E402

CHROMIUM = shutil.which('chromium') or shutil.which('chromium-browser')


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def end_process(proc):
    """Ends a process this module started, by its id."""
    if proc.poll() is None:
        os.kill(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.kill(proc.pid, signal.SIGKILL)
            proc.wait()


def remove_tree(path):
    """Removes a folder this module made; Chromium's helpers may still write into
    it for a moment after the browser has ended."""
    deadline = time.time() + 5
    while True:
        shutil.rmtree(path, ignore_errors=True)
        if not os.path.exists(path) or time.time() > deadline:
            return
        time.sleep(0.1)


def wait_until_serving(url, proc, seconds=10):
    """Waits until `url` answers; False when the server process ended or the time ran out."""
    deadline = time.time() + seconds
    while True:
        try:
            urllib.request.urlopen(url, timeout=1).close()
            return True
        except OSError:
            if time.time() > deadline or proc.poll() is not None:
                return False
            time.sleep(0.05)


class Server:
    """python3 -m http.server for one folder."""

    def __init__(self, folder):
        self.port = free_port()
        self.proc = subprocess.Popen(
            ['/usr/bin/python3', '-m', 'http.server', str(self.port), '--bind', '127.0.0.1',
             '--directory', folder],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f'http://127.0.0.1:{self.port}/'
        if not wait_until_serving(self.base, self.proc):
            self.close()
            raise RuntimeError('the web server did not start')

    def close(self):
        end_process(self.proc)


class Tab:
    """One page of the browser, driven over its DevTools connection."""

    def __init__(self, websocket_url, download_dir=None):
        self.ws = websocket.create_connection(websocket_url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.leave_without_asking = True  # answer the page's leave question with "leave"
        self.call('Page.enable')
        self.call('Runtime.enable')
        if download_dir:
            self.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=download_dir)

    def close_connection(self):
        try:
            self.ws.close()
        except Exception:
            pass

    # ---- protocol ----
    def send(self, method, **params):
        """Sends a command without waiting for its answer; returns its id."""
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        return self.next_id

    def call(self, method, **params):
        my_id = self.send(method, **params)
        while True:
            message = self._receive()
            if message.get('id') == my_id:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message.get('result', {})

    def _receive(self):
        message = json.loads(self.ws.recv())
        if 'method' in message:
            if (message['method'] == 'Page.javascriptDialogOpening' and self.leave_without_asking
                    and message['params'].get('type') == 'beforeunload'):
                self.send('Page.handleJavaScriptDialog', accept=True)
            else:
                self.events.append(message)
        return message

    def wait_event(self, method, timeout=10):
        """The first event `method` (kept or arriving within `timeout` s), or None."""
        deadline = time.time() + timeout
        while True:
            for i, e in enumerate(self.events):
                if e['method'] == method:
                    return self.events.pop(i)
            left = deadline - time.time()
            if left <= 0:
                return None
            self.ws.settimeout(left)
            try:
                self._receive()
            except websocket.WebSocketTimeoutException:
                return None
            finally:
                self.ws.settimeout(30)

    def evaluate(self, expression, await_promise=False):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def navigate(self, url):
        """Loads `url` afresh (by way of about:blank, so that a new fragment loads too)."""
        for target in ('about:blank', url):
            self.events.clear()
            self.call('Page.navigate', url=target)
            if not self.wait_event('Page.loadEventFired', timeout=20):
                raise RuntimeError(f'{target} did not load')

    # ---- the cpusim page ----
    def wait_idle(self, timeout=60):
        """Waits until the program waits for a key with every event taken (or has ended)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.evaluate('!!window.Module && !!Module.cpusimPage && Module.cpusimPage.idle()'):
                return
            time.sleep(0.01)
        raise RuntimeError('the page did not become idle')

    def type_script(self, script):
        """Types a key script of the headless front door."""
        for event in key_events(script):
            self.call('Input.dispatchKeyEvent', **event)

    def fit_screen(self):
        """A screen of the picture's size (the window keeps its own): the page then
        draws at resolution factor 1, the native runner's picture."""
        self.call('Emulation.setDeviceMetricsOverride', width=0, height=0, deviceScaleFactor=0,
                  mobile=False, screenWidth=640, screenHeight=480)

    def canvas_pixels(self):
        """(width, height, RGB bytes) of the drawn picture (the program's frame; shown at a
        size that is not a whole multiple of it, the canvas holds it scaled)."""
        url = self.evaluate('Module.cpusimPage.drawnFrame()')
        return decode_png(base64.b64decode(url.split(',', 1)[1]))

    def shown_pixels(self):
        """(width, height, RGB bytes) of the canvas's own pixels, read through toDataURL."""
        url = self.evaluate("document.getElementById('screen').toDataURL('image/png')")
        return decode_png(base64.b64decode(url.split(',', 1)[1]))


class Browser(Tab):
    """Headless Chromium; the object drives its first page, new_tab opens more. Its
    screen is the picture's size, so the page draws at resolution factor 1."""

    def __init__(self, download_dir=None):
        self.profile = tempfile.mkdtemp(prefix='cpusim-chromium-')
        args = [CHROMIUM, '--headless', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                '--no-default-browser-check', '--remote-debugging-port=0',
                f'--user-data-dir={self.profile}', '--window-size=1000,700', 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')  # Chromium refuses to start as root otherwise
        # Chromium's own temporary files go into the profile, which close() removes.
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     env=dict(os.environ, TMPDIR=self.profile))
        self.tabs = []
        try:
            self.port = self._debug_port()
            targets = json.load(urllib.request.urlopen(f'http://127.0.0.1:{self.port}/json',
                                                       timeout=5))
            page = next(t for t in targets if t['type'] == 'page')
            super().__init__(page['webSocketDebuggerUrl'], download_dir)
            self.fit_screen()
        except Exception:
            self.close()
            raise

    def new_tab(self):
        request = urllib.request.Request(f'http://127.0.0.1:{self.port}/json/new?about:blank',
                                         method='PUT')
        target = json.load(urllib.request.urlopen(request, timeout=5))
        tab = Tab(target['webSocketDebuggerUrl'])
        self.tabs.append(tab)
        tab.fit_screen()
        return tab

    def _debug_port(self):
        path = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.time() + 20
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError('chromium ended at start')
            try:
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except OSError:
                pass
            time.sleep(0.05)
        raise RuntimeError('chromium did not open its debugging port')

    def close(self):
        for tab in self.tabs:
            tab.close_connection()
        if hasattr(self, 'ws'):
            self.close_connection()
        end_process(self.proc)
        remove_tree(self.profile)


# ---- key scripts to DevTools key events ----
NAMED_KEYS = {  # script name: (DOM key, DOM code, Windows virtual key code)
    'ESC': ('Escape', 'Escape', 27), 'ENTER': ('Enter', 'Enter', 13),
    'BKSP': ('Backspace', 'Backspace', 8), 'TAB': ('Tab', 'Tab', 9),
    'UP': ('ArrowUp', 'ArrowUp', 38), 'DOWN': ('ArrowDown', 'ArrowDown', 40),
    'LEFT': ('ArrowLeft', 'ArrowLeft', 37), 'RIGHT': ('ArrowRight', 'ArrowRight', 39),
    'HOME': ('Home', 'Home', 36), 'END': ('End', 'End', 35), 'PGUP': ('PageUp', 'PageUp', 33),
    'PGDN': ('PageDown', 'PageDown', 34), 'INS': ('Insert', 'Insert', 45),
    'DEL': ('Delete', 'Delete', 46),
}
for n in range(1, 13):
    NAMED_KEYS[f'F{n}'] = (f'F{n}', f'F{n}', 111 + n)
MODIFIERS = {'ALT': 1, 'CTRL': 2, 'SHIFT': 8}


def tokens(script):
    i = 0
    while i < len(script):
        if script[i].isspace():
            i += 1
        elif script[i] == '"':
            j, text = i + 1, ''
            while script[j] != '"':
                if script[j] == '\\' and script[j + 1] in '"\\':
                    j += 1
                text += script[j]
                j += 1
            yield ('text', text)
            i = j + 1
        else:
            j = i
            while j < len(script) and not script[j].isspace():
                j += 1
            yield ('key', script[i:j].upper())
            i = j


def key_events(script):
    """Input.dispatchKeyEvent parameters for a script; names may carry
    SHIFT+, CTRL+ and ALT+ prefixes (the headless scripts know CTRL+F1)."""
    for kind, value in tokens(script):
        if kind == 'key' and value == 'SPACE':
            kind, value = 'text', ' '
        if kind == 'text':
            for ch in value:
                yield {'type': 'keyDown', 'key': ch, 'text': ch, 'unmodifiedText': ch}
                yield {'type': 'keyUp', 'key': ch}
            continue
        *mods, name = value.split('+')
        key, code, vk = NAMED_KEYS[name]
        modifiers = sum(MODIFIERS[m] for m in mods)
        common = {'key': key, 'code': code, 'windowsVirtualKeyCode': vk, 'modifiers': modifiers}
        yield dict(common, type='rawKeyDown')
        yield dict(common, type='keyUp')


# ---- PNG reading (8-bit RGB or RGBA as Chromium writes, indexed as the headless runner writes) ----
def decode_png(data):
    """Width, height and the RGB bytes of a PNG picture."""
    picture = pngread.decode(data)
    return picture.width, picture.height, pngread.rgb_bytes(picture)
