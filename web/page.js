// The page around the program: settings from the address, the canvas, the
// keys, the program directory in the browser's storage, files in and out,
// links that carry a program, and the question before leaving.
'use strict';

// The page's own texts.
const texts = {
  uploadHint: (name, dir) => `${name} liegt jetzt in ${dir}; LADEN findet die Datei.`,
  uploadBadName: (name) => `${name}: der Name muss die Form NAME.CPU haben ` +
    '(höchstens 8 Buchstaben, Ziffern, _ oder -).',
  uploadBadSize: (name, size) => `${name} ist keine Programmdatei: sie hat ${size} Byte statt 256.`,
  uploadReplace: (name) => `Die Datei ${name} gibt es schon. Ersetzen?`,
  readFailed: (name) => `${name} konnte nicht gelesen werden.`,
  storageFailed: 'Die Dateien konnten nicht im Browser gespeichert werden.',
  noFiles: '(keine Dateien)',
  linkCopied: 'Der Link zum Programm steht in der Zwischenablage.',
  linkShown: 'Der Link zum Programm steht im Feld daneben.',
  noProgram: 'Es ist kein Programm im Arbeitsspeicher.',
  linkProgram: (name) => `Das Programm aus dem Link liegt als ${name} bereit: ENTER lädt es.`,
  linkRenamed: (name, wanted) =>
    `Das Programm aus dem Link liegt als ${name} bereit (${wanted} gibt es schon mit ` +
    'anderem Inhalt): ENTER lädt es.',
  linkBad: 'Der Link enthält kein gültiges Programm (#cpu= braucht 256 Byte in base64url); ' +
    'das Programm startet leer.',
  linkBadName: (name) => `Der Link nennt einen ungültigen Dateinamen (${name}); ` +
    'das Programm startet leer.',
  programForeign: 'Programme werden nur von dieser Seite geladen (?program=); ' +
    'das Programm startet leer.',
  programFailed: (url, why) => `Das Programm ${url} konnte nicht geladen werden (${why}); ` +
    'das Programm startet leer.',
  programBadSize: (url, size) => `${url} ist keine Programmdatei (${size} Byte statt 256); ` +
    'das Programm startet leer.',
  noStorage: 'Der Browser bietet keinen Speicher für Dateien; SPEICHERN gilt nur bis zum Neuladen.',
  ended: 'cpusim wurde beendet. Neu laden startet es wieder.',
  toEga: 'EGA (640 × 350)',
  toVga: 'VGA (640 × 480)',
};

// Page settings from the address, all read here: ?ega, ?time=virtual (pauses
// take no time, for tests), ?program=URL; #cpu=DATA&name=NAME.
function readSettings(location) {
  const query = new URLSearchParams(location.search);
  const hash = new URLSearchParams(location.hash.replace(/^#/, ''));
  return {
    ega: query.has('ega') && query.get('ega') !== '0',
    virtualTime: query.get('time') === 'virtual',
    programUrl: query.get('program'),
    linkData: hash.get('cpu'),
    linkName: hash.get('name'),
  };
}

const programDir = '/programme';
const settings = readSettings(window.location);
const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const context = canvas.getContext('2d');
const messageBox = document.getElementById('message');

function showMessage(text, isError) {
  messageBox.textContent = text;
  messageBox.className = isError ? 'error' : '';
}

// ---- the canvas: whole factors of device pixels where they fit, letterboxed ----
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const w = canvas.width, h = canvas.height;
  const roomW = stage.clientWidth, roomH = stage.clientHeight;
  const factor = Math.floor(Math.min(roomW * ratio / w, roomH * ratio / h));
  const scale = factor >= 1 ? factor / ratio : Math.min(roomW / w, roomH / h);
  canvas.style.width = `${w * scale}px`;
  canvas.style.height = `${h * scale}px`;
}
window.addEventListener('resize', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

// ---- the side of the program's console back end ----
const page = {
  events: [],          // key events not yet taken by the program
  received: 0,         // events the page got
  taken: 0,            // events the program took
  waiter: null,        // wakes the program's key wait
  waiting: false,      // the program waits for a key with nothing pending
  syncing: false,      // files are being written to the browser's storage
  ended: false,
  changed: false,      // program changed since the last file action
  memory: null,        // the memory image at the program's last wait
  name: '',            // its file name
  firstFrameMs: null,  // time of the first picture since the page started loading
  lastEventAt: null,   // time of the newest key event
  waitingSince: null,  // time the program began its present key wait
  framesShown: 0,

  showFrame(pixels, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fitCanvas();
    }
    const view = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4);
    context.putImageData(new ImageData(view, width, height), 0, 0);
    page.framesShown++;
    if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
  },

  waitForEvents(timeoutMs) {
    if (page.events.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      page.waiting = timeoutMs < 0;
      if (page.waiting) page.waitingSince = performance.now();
      page.waiter = () => {
        if (timer !== null) clearTimeout(timer);
        page.waiter = null;
        page.waiting = false;
        resolve();
      };
      if (timeoutMs >= 0) timer = setTimeout(page.waiter, timeoutMs);
    });
  },

  takeEvents() {
    const text = page.events.join('\n');
    page.taken += page.events.length;
    page.events.length = 0;
    return text;
  },

  publishProgram(changed, memory, name) {
    page.changed = changed;
    page.memory = memory;
    page.name = name;
  },

  keepFiles() { keepFiles(); },

  programEnded(text) {
    page.ended = true;
    page.waiting = false;
    canvas.hidden = true;
    const screen = document.getElementById('textscreen');
    screen.textContent = text;
    screen.hidden = false;
    showMessage(texts.ended, false);
    keepFiles();
  },

  // The program waits for a key, every event is taken and the files are kept (for drivers).
  idle() {
    return (page.waiting || page.ended) && page.events.length === 0 && !page.syncing;
  },
};
window.cpusimPage = page;

function pushEvent(line) {
  page.events.push(line);
  page.received++;
  page.lastEventAt = performance.now();
  page.waiting = false;
  if (page.waiter) page.waiter();
}

// ---- keys: browser key names to the names of the program's key table ----
const namedKeys = {
  F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9',
  F10: 'F10', F11: 'F11', F12: 'F12', Escape: 'ESC', Enter: 'ENTER', Backspace: 'BKSP',
  Tab: 'TAB', ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT',
  Home: 'HOME', End: 'END', PageUp: 'PGUP', PageDown: 'PGDN', Insert: 'INS', Delete: 'DEL',
};

function onKeyDown(event) {
  if (page.ended) return;
  const name = namedKeys[event.key];
  const inControl = event.target instanceof Element && event.target.closest('#bar');
  // On the page's controls only the function keys go to the program.
  if (inControl && !(name && /^F\d+$/.test(name))) return;
  if (name === 'F11') {
    // As in the window: F11 switches full screen.
    event.preventDefault();
    toggleFullscreen();
    return;
  }
  if (name) {
    event.preventDefault();
    const mods = (event.shiftKey ? 's' : '') + (event.ctrlKey ? 'c' : '') + (event.altKey ? 'a' : '');
    pushEvent(`K ${name} ${mods || '-'}`);
    return;
  }
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  if ([...event.key].length === 1 && (altGraph || (!event.ctrlKey && !event.altKey && !event.metaKey))) {
    event.preventDefault();
    pushEvent(`T ${event.key}`);
  }
}
document.addEventListener('keydown', onKeyDown);

// ---- the program directory in the browser's storage ----
// Each file is one IndexedDB record (name: bytes and time). A page writes only
// the files it changed itself, so pages open in several tabs never remove or
// turn back each other's files; a page coming to the front takes in what the
// others wrote meanwhile.
const storage = {
  db: null,
  kept: new Map(),  // name: "size:time" of the file as last written to or read from the store
  again: false,     // files changed while a write was under way
};

function fs() { return window.Module.FS; }

function directoryNames() {
  return fs().readdir(programDir).filter((n) => n !== '.' && n !== '..' &&
    fs().isFile(fs().stat(`${programDir}/${n}`).mode)).sort();
}

function fileStamp(name) {
  const st = fs().stat(`${programDir}/${name}`);
  return `${st.size}:${st.mtime.getTime()}`;
}

function openStorage() {
  return new Promise((resolve) => {
    if (!window.indexedDB) {
      resolve(null);
      return;
    }
    let request;
    try {
      request = indexedDB.open('cpusim', 1);
    } catch (e) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
}

function storedFiles() {
  return new Promise((resolve) => {
    const found = [];
    const request = storage.db.transaction('files').objectStore('files').openCursor();
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor) {
        resolve(found);
        return;
      }
      found.push([cursor.key, cursor.value]);
      cursor.continue();
    };
    request.onerror = () => resolve(found);
  });
}

// Puts a stored file into the directory.
function takeIn(name, record) {
  if (typeof name !== 'string' || name === '' || name === '.' || name === '..' ||
      name.includes('/') || !(record && record.bytes instanceof Uint8Array)) return;
  const path = `${programDir}/${name}`;
  fs().writeFile(path, record.bytes);
  fs().utime(path, record.time, record.time);
  storage.kept.set(name, fileStamp(name));
}

async function loadDirectory() {
  storage.db = await openStorage();
  if (!storage.db) {
    showMessage(texts.noStorage, true);
    return;
  }
  for (const [name, record] of await storedFiles()) takeIn(name, record);
}

// Takes in the files other pages stored since, unless this page changed them too.
async function takeInOthersFiles() {
  if (!storage.db || page.syncing || page.ended) return;
  const local = new Set(directoryNames());
  for (const [name, record] of await storedFiles()) {
    const kept = storage.kept.get(name);
    const unchangedHere = local.has(name) ? fileStamp(name) === kept : kept === undefined;
    const newer = kept === undefined || record.time > Number(kept.split(':')[1]);
    if (unchangedHere && newer) takeIn(name, record);
  }
  refreshFileList();
}
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible' && window.Module && window.Module.FS) {
    takeInOthersFiles();
  }
});

// Writes the files changed since they were last kept.
function keepFiles() {
  if (!window.Module || !window.Module.FS) return;
  const changed = directoryNames().filter((n) => storage.kept.get(n) !== fileStamp(n));
  if (changed.length === 0) return;
  refreshFileList();
  if (!storage.db) return;
  if (page.syncing) {
    storage.again = true;
    return;
  }
  page.syncing = true;
  const done = (failed) => {
    page.syncing = false;
    if (failed) showMessage(texts.storageFailed, true);
    if (storage.again) {
      storage.again = false;
      keepFiles();
    }
  };
  try {
    const transaction = storage.db.transaction('files', 'readwrite');
    const stamps = changed.map((name) => [name, fileStamp(name)]);
    for (const name of changed) {
      const path = `${programDir}/${name}`;
      transaction.objectStore('files').put(
        { bytes: fs().readFile(path), time: fs().stat(path).mtime.getTime() }, name);
    }
    transaction.oncomplete = () => {
      for (const [name, stamp] of stamps) storage.kept.set(name, stamp);
      done(false);
    };
    transaction.onerror = () => done(true);
    transaction.onabort = () => done(true);
  } catch (e) {
    done(true);
  }
}

function refreshFileList() {
  const select = document.getElementById('files');
  const names = directoryNames();
  select.replaceChildren(...(names.length ? names : [texts.noFiles]).map((n) => new Option(n, n)));
  select.disabled = names.length === 0;
  document.getElementById('download').disabled = names.length === 0;
}

// DOS form of a program file name: NAME.CPU with up to 8 letters, digits, _ or -.
function programFileName(name) {
  const m = /^([A-Za-z0-9_-]{1,8})(\.cpu)?$/i.exec(name || '');
  return m ? `${m[1].toUpperCase()}.CPU` : null;
}

function sameBytes(a, b) {
  return a.length === b.length && a.every((v, i) => v === b[i]);
}

// Puts a program from a link into the directory without replacing a
// different file of the same name; returns the name it got.
function placeLinkedProgram(wanted, bytes) {
  const base = wanted.slice(0, -4);
  for (let n = 0; n <= 9; n++) {
    const name = n === 0 ? wanted : `${base.slice(0, 6)}~${n}.CPU`;
    const path = `${programDir}/${name}`;
    let old = null;
    try { old = fs().readFile(path); } catch (e) { old = null; }
    if (old && !sameBytes(old, bytes)) continue;
    if (!old) fs().writeFile(path, bytes);
    return name;
  }
  return null;
}

function startWithLinkedProgram(wanted, bytes) {
  const name = placeLinkedProgram(wanted, bytes);
  if (!name) {
    showMessage(texts.linkBadName(wanted), true);
    return [];
  }
  showMessage(name === wanted ? texts.linkProgram(name) : texts.linkRenamed(name, wanted), false);
  return [`${programDir}/${name}`];
}

function decodeBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4);
  try {
    return Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  } catch (e) {
    return null;
  }
}

function encodeBase64Url(bytes) {
  return btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_')
    .replace(/=+$/, '');
}

// The program named by the address, as arguments for the program's start.
async function programFromAddress() {
  if (settings.linkData !== null) {
    const bytes = decodeBase64Url(settings.linkData);
    if (!bytes || bytes.length !== 256) {
      showMessage(texts.linkBad, true);
      return [];
    }
    const name = settings.linkName === null ? 'NONAME.CPU' : programFileName(settings.linkName);
    if (!name) {
      showMessage(texts.linkBadName(settings.linkName), true);
      return [];
    }
    return startWithLinkedProgram(name, bytes);
  }
  if (settings.programUrl !== null) {
    let url;
    try {
      url = new URL(settings.programUrl, window.location.href);
    } catch (e) {
      url = null;
    }
    if (!url || url.origin !== window.location.origin) {
      showMessage(texts.programForeign, true);
      return [];
    }
    const last = url.pathname.split('/').pop();
    let name = null;
    try {
      name = programFileName(decodeURIComponent(last));
    } catch (e) {
      name = null;  // a malformed escape
    }
    if (!name) {
      showMessage(texts.linkBadName(last), true);
      return [];
    }
    try {
      const response = await fetch(url, { credentials: 'same-origin' });
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (bytes.length !== 256) {
        showMessage(texts.programBadSize(settings.programUrl, bytes.length), true);
        return [];
      }
      return startWithLinkedProgram(name, bytes);
    } catch (e) {
      showMessage(texts.programFailed(settings.programUrl, e.message), true);
      return [];
    }
  }
  return [];
}

// ---- page controls ----
document.getElementById('upload').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  canvas.focus();
  if (!file) return;
  const name = programFileName(file.name);
  if (!name) {
    showMessage(texts.uploadBadName(file.name), true);
    return;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    showMessage(texts.readFailed(file.name), true);
    return;
  }
  if (bytes.length !== 256) {
    showMessage(texts.uploadBadSize(file.name, bytes.length), true);
    return;
  }
  const path = `${programDir}/${name}`;
  if (directoryNames().includes(name) && !window.confirm(texts.uploadReplace(name))) return;
  fs().writeFile(path, bytes);
  keepFiles();
  showMessage(texts.uploadHint(name, programDir), false);
});

document.getElementById('download').addEventListener('click', () => {
  const name = document.getElementById('files').value;
  canvas.focus();
  let bytes;
  try {
    bytes = fs().readFile(`${programDir}/${name}`);
  } catch (e) {
    showMessage(texts.readFailed(name), true);
    return;
  }
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
});

document.getElementById('copy-link').addEventListener('click', () => {
  canvas.focus();
  if (!page.memory || !page.name) {
    showMessage(texts.noProgram, true);
    return;
  }
  const query = new URLSearchParams(window.location.search);
  query.delete('program');
  const search = query.toString();
  const base = window.location.origin + window.location.pathname + (search ? `?${search}` : '');
  const name = page.name.replace(/\.CPU$/i, '');
  const link = `${base}#cpu=${encodeBase64Url(page.memory)}&name=${encodeURIComponent(name)}`;
  const field = document.getElementById('link');
  field.value = link;
  field.hidden = false;
  const copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
  copied.then(() => showMessage(texts.linkCopied, false), () => showMessage(texts.linkShown, false));
});

document.getElementById('fullscreen').addEventListener('click', () => {
  toggleFullscreen();
  canvas.focus();
});

(function screenSwitch() {
  const query = new URLSearchParams(window.location.search);
  if (settings.ega) query.delete('ega');
  else query.set('ega', '');
  const link = document.getElementById('screen-switch');
  const search = query.toString().replace(/=(&|$)/g, '$1');
  link.href = (search ? `?${search}` : window.location.pathname) + window.location.hash;
  link.textContent = settings.ega ? texts.toVga : texts.toEga;
})();

// Leaving with a program changed since the last file action asks first, as closing the window does.
window.addEventListener('beforeunload', (event) => {
  if (page.ended || !page.changed) return;
  event.preventDefault();
  event.returnValue = '';
});
window.addEventListener('pagehide', () => keepFiles());

// ---- start: the directory from the browser's storage, then the program ----
window.Module = {
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  cpusimPage: page,
  preRun: [() => {
    performance.mark('cpusim-prerun');
    window.Module.FS.mkdir(programDir);
    window.Module.addRunDependency('program-directory');
    loadDirectory().then(() => {
      performance.mark('cpusim-directory');
      programFromAddress().catch(() => {
        showMessage(texts.linkBad, true);
        return [];
      }).then((program) => {
        refreshFileList();
        const args = [];
        if (settings.ega) args.push('--ega');
        if (settings.virtualTime) args.push('--virtual-time');
        window.Module.startArguments = args.concat(program);
        window.Module.removeRunDependency('program-directory');
      });
    });
  }],
  onRuntimeInitialized: () => {
    performance.mark('cpusim-runtime');
    canvas.focus();
    window.Module.callMain(window.Module.startArguments || []);
  },
};
if (settings.ega) {
  canvas.height = 350;
}
fitCanvas();
