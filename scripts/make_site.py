#!/usr/bin/python3
"""The web page's folder made ready to hand out, from the folder make web built:

  OUT/cpusim-web-VERSION.zip  the folder cpusim-web-VERSION/ with every file of the
                              page, LIESMICH.txt and README.txt on how to serve it,
                              and cpusim.html;
  OUT/cpusim.html             the page as one file (scripts, style sheet, the
                              WebAssembly program and the lesson programs inlined)
                              that starts when opened from disk.

Usage: make_site.py --site FOLDER --version VERSION --out FOLDER"""
import argparse
import base64
import json
import os
import re
import sys
import tempfile
import zipfile

SINGLE_FILE = 'cpusim.html'
# The build's pre-compressed copies of files, for servers that send them; the zip
# leaves them out (the files themselves are in it).
PACKED = ('.gz', '.br')

# Said by the single file where the browser keeps no storage for a page opened from disk.
NO_STORAGE = {
    'de': 'Dieser Browser speichert für eine von der Festplatte geöffnete Seite keine Dateien: '
          'Programme bleiben nur erhalten, wenn man sie herunterlädt (Herunterladen).',
    'en': 'This browser keeps no files for a page opened from disk: programs are kept only by '
          'downloading them (Download).',
}

LIESMICH = """cpusim {version} - Webfassung
=============================

Dieser Ordner ist die ganze Webseite von cpusim: statische Dateien, nichts wird
von anderswo geladen, es braucht keine besonderen Server-Einstellungen.

So wird er bereitgestellt:

- Auf einem Webserver (auch dem der Schule): den Ordner hochladen und
  index.html öffnen. Über https startet die Seite auch ohne Netz, sobald
  sie einmal geladen war.
- Zum Ausprobieren auf dem eigenen Rechner:
      python3 -m http.server --bind 127.0.0.1 -d cpusim-web-{version}
  und dann http://127.0.0.1:8000/ öffnen.
- Auf einer Lernplattform (z. B. als Datei-Material) oder einem USB-Stick:
  cpusim.html ist die ganze Seite in einer Datei; sie startet auch, wenn man
  sie direkt von der Festplatte oder dem Stick öffnet. index.html braucht
  dagegen einen Webserver, weil Browser einer von der Festplatte geöffneten
  Seite das Nachladen von Dateien verbieten.

Programme, die mit SPEICHERN gesichert werden, bleiben im Browser (pro
Browser und Adresse). Wo der Browser für eine von der Festplatte geöffnete
Datei nichts speichert, sagt die Seite das; dann bleiben Programme nur durch
Herunterladen erhalten.

Die Beispielprogramme liegen in examples/ (NAME.CPU mit Quelltext NAME.ASM).
"""

README = """cpusim {version} - web edition
==============================

This folder is the whole cpusim web page: static files, nothing is fetched
from elsewhere, no special server settings are needed.

How to serve it:

- On any web server (the school's too): upload the folder and open
  index.html. Served over https the page also starts offline once it has
  been loaded.
- To try it on your own computer:
      python3 -m http.server --bind 127.0.0.1 -d cpusim-web-{version}
  then open http://127.0.0.1:8000/.
- On a learning platform (e.g. as a file resource) or a USB stick:
  cpusim.html is the whole page in one file; it starts when opened straight
  from disk or the stick. index.html needs a web server, because browsers
  do not let a page opened from disk load further files.

Programs kept with SAVE stay in the browser (per browser and address). Where
the browser keeps nothing for a file opened from disk, the page says so;
programs are then kept only by downloading them.

The lesson programs are in examples/ (NAME.CPU with its source NAME.ASM).
"""


def read(site, name, mode='r'):
    with open(os.path.join(site, name), mode, **({} if 'b' in mode else {'encoding': 'utf-8'})) as f:
        return f.read()


def script_text(text):
    """A script's text made safe inside <script>...</script>."""
    return text.replace('</script', '<\\/script').replace('<!--', '<\\!--')


def lesson_files(site):
    """Every file below the page's examples/ folder (lessons, tasks): path -> bytes."""
    folder = os.path.join(site, 'examples')
    found = {}
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder).replace(os.sep, '/')] = read(root, name, 'rb')
    return found


def loader_script(wasm, lessons):
    """Runs before the page's scripts: the WebAssembly program for the emscripten
    start-up, and answers from memory to the page's requests of examples/."""
    files = {name: base64.b64encode(data).decode('ascii') for name, data in lessons.items()}
    return f"""'use strict';
(() => {{
  const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const wasm = decode({json.dumps(base64.b64encode(wasm).decode('ascii'))});
  const lessons = {json.dumps(files)};
  const folder = new URL('examples/', location.href).href;
  const pageFetch = window.fetch ? window.fetch.bind(window) : null;
  window.fetch = (input, init) => {{
    const url = new URL(input instanceof Request ? input.url : String(input), location.href).href;
    if (url.startsWith(folder)) {{
      const name = decodeURIComponent(url.slice(folder.length).split(/[?#]/)[0]);
      if (Object.prototype.hasOwnProperty.call(lessons, name))
        return Promise.resolve(new Response(decode(lessons[name]), {{ status: 200 }}));
      return Promise.resolve(new Response('', {{ status: 404 }}));
    }}
    return pageFetch ? pageFetch(input, init) : Promise.reject(new TypeError('no fetch'));
  }};
  window.cpusimSingleFile = {{ wasm }};
}})();
"""


def module_script():
    """Ends the page's bundled modules, before the program: hands the program's
    bytes to the start-up and says how programs are kept without storage."""
    return f"""{{
  window.Module.wasmBinary = window.cpusimSingleFile.wasm;
  const said = {json.dumps(NO_STORAGE, ensure_ascii=False)};
  for (const code of Object.keys(said)) if (pageTexts[code]) pageTexts[code].noStorage = said[code];
}}
"""


def program_script(text):
    """Starts the emscripten program (a plain script that takes the page's Module) once
    the page's modules have run: as a module it runs after them, in document order."""
    return ('{\n  const program = document.createElement(\'script\');\n'
            f'  program.textContent = {json.dumps(text)};\n'
            '  document.body.append(program);\n}\n')


# The page's modules as the browser sees them: `import { a, b } from './file.js';`
# and `export` before a top-level declaration (each at the start of its line).
IMPORT = re.compile(r"^import\s*\{[^}]*\}\s*from\s*'\./([^'/]+)';\n", re.M)
EXPORT = re.compile(r'^export (?=(?:async )?function |const |let |class )', re.M)
DECLARATION = re.compile(r'^(?:async )?(?:function\*?|const|let|class)\s+([A-Za-z_$][\w$]*)', re.M)
LEFT_OVER = re.compile(r'^\s*(?:import|export)\b(?!\s*\().*$', re.M)


def module_order(site, entries):
    """The modules from `entries` on in the order the browser runs them: each after
    the modules it imports, except one that is already on the way (a cycle)."""
    order, seen = [], set()

    def visit(name):
        if name in seen:
            return
        seen.add(name)
        for imported in IMPORT.findall(read(site, name)):
            visit(imported)
        order.append(name)
    for name in entries:
        visit(name)
    return order


def bundle(site, entries):
    """The page's modules as one module: each one's text in the order the browser runs
    them, without its imports and exports (they then share one scope, where every name
    they import is declared). Two modules with a top-level name of the same are refused."""
    declared = {}
    parts = []
    for name in module_order(site, entries):
        text = EXPORT.sub('', IMPORT.sub('', read(site, name)))
        left = LEFT_OVER.search(text)
        if left:
            raise SystemExit(f'make_site.py: {name}: an import or export it cannot bundle: '
                             f'{left.group(0).strip()}')
        for declaration in DECLARATION.findall(text):
            if declaration in declared:
                raise SystemExit(f'make_site.py: {name} and {declared[declaration]} both declare '
                                 f'{declaration} at the top level; one page scope needs one name')
            declared[declaration] = name
        parts.append(f'// ======== {name}\n' + page_script(text))
    return '\n'.join(parts)


# The page's test for a copy opened from disk, which cannot load its program: the
# single file carries its program and is no such copy.
FROM_DISK_TEST = "window.location.protocol === 'file:'"


def page_script(text):
    return text.replace(FROM_DISK_TEST, f"({FROM_DISK_TEST} && !window.cpusimSingleFile)")


def single_file(site):
    """index.html with its style sheets and scripts inlined, as one file."""
    html = read(site, 'index.html')
    wasm = read(site, 'cpusim.wasm', 'rb')
    lessons = lesson_files(site)
    # No preloads of files that are inlined now, and no manifest: a page opened
    # from disk cannot be installed.
    html = re.sub(r'<link rel="(preload|manifest)"[^>]*>\n?', '', html)

    def style(match):
        return '<style>\n' + read(site, match.group(1)).replace('</style', '<\\/style') + '</style>'
    html = re.sub(r'<link rel="stylesheet" href="([^"/]+)">', style, html)

    tags = re.compile(r'<script( type="module"| defer)? src="([^"/]+)"></script>')
    modules = [name for kind, name in tags.findall(html) if kind == ' type="module"']
    first = [True]

    def script(match):
        kind, name = match.groups()
        text = ''
        if first[0]:
            text += '<script>\n' + script_text(loader_script(wasm, lessons)) + '</script>\n'
            first[0] = False
        if name == 'disk.js':  # the notice of a copy opened from disk: this one starts there
            return text
        if kind == ' type="module"':
            if name != modules[0]:
                return text  # bundled with the first
            return (text + '<script type="module">\n' +
                    script_text(bundle(site, modules) + module_script()) + '</script>')
        if name == 'cpusim.js':
            return (text + '<script type="module">\n' + script_text(program_script(read(site, name))) +
                    '</script>')
        return text + '<script>\n' + script_text(page_script(read(site, name))) + '</script>'
    html, count = tags.subn(script, html)
    if count == 0 or '<script defer src="cpusim.js">' not in read(site, 'index.html'):
        raise SystemExit('make_site.py: index.html names no cpusim.js script')
    return html


def write_atomically(path, data):
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(dir=folder, prefix='.' + os.path.basename(path) + '.')
    try:
        with os.fdopen(fd, 'wb') as f:
            f.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def make_zip(site, version, single, path):
    top = f'cpusim-web-{version}'
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(dir=folder, prefix='.cpusim-web.', suffix='.zip')
    os.close(fd)
    try:
        with zipfile.ZipFile(temporary, 'w', zipfile.ZIP_DEFLATED) as z:
            for root, dirs, files in os.walk(site):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(PACKED):
                        continue
                    full = os.path.join(root, name)
                    z.write(full, f'{top}/{os.path.relpath(full, site)}')
            z.writestr(f'{top}/{SINGLE_FILE}', single)
            z.writestr(f'{top}/LIESMICH.txt', LIESMICH.format(version=version))
            z.writestr(f'{top}/README.txt', README.format(version=version))
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--version', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    if not re.fullmatch(r'[0-9A-Za-z.+~-]+', args.version):
        sys.exit(f'make_site.py: unusable version {args.version!r}')
    for name in ('index.html', 'cpusim.js', 'cpusim.wasm'):
        if not os.path.isfile(os.path.join(args.site, name)):
            sys.exit(f'make_site.py: {args.site} holds no {name} (run make web first)')
    single = single_file(args.site).encode('utf-8')
    write_atomically(os.path.join(args.out, SINGLE_FILE), single)
    zip_path = os.path.join(args.out, f'cpusim-web-{args.version}.zip')
    make_zip(args.site, args.version, single, zip_path)
    print(zip_path)
    print(os.path.join(args.out, SINGLE_FILE))


if __name__ == '__main__':
    main()
