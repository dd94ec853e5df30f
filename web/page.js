// The page around the program: settings from the address, the canvas, the
// page's side of the console back end, the keys, the page controls, the
// question before leaving, and the start. files.js keeps the program
// directory, links.js reads and makes program links.
import { keepFiles, loadDirectory, putInExamples, refreshFileList } from './files.js';
import { programFromAddress } from './links.js';

// Page settings from the address, all read here: ?ega, ?time=virtual (pauses
// take no time, for tests), ?tempo=MS, ?lang=CODE, ?program=URL, ?task=URL;
// #cpu=DATA&name=NAME, #task=DATA.
function readSettings(location) {
  const query = new URLSearchParams(location.search);
  const hash = new URLSearchParams(location.hash.replace(/^#/, ''));
  return {
    ega: query.has('ega') && query.get('ega') !== '0',
    virtualTime: query.get('time') === 'virtual',
    tempo: query.get('tempo'),
    lang: query.has('lang') ? query.get('lang').toLowerCase() : null,
    programUrl: query.get('program'),
    linkData: hash.get('cpu'),
    linkName: hash.get('name'),
    taskUrl: query.get('task'),
    taskLink: hash.get('task'),
  };
}

// The page's own texts, one table per language with the same keys; German is the default.
const pageTexts = {
  de: {
    uploadLabel: 'Programm hochladen',
    filesLabel: 'Datei im Verzeichnis',
    download: 'Herunterladen',
    delete: 'Löschen',
    deleteAsk: (name) => `Die Datei ${name} löschen?`,
    deleted: (name) => `${name} ist gelöscht.`,
    inMemory: (name) => `${name} im Arbeitsspeicher`,
    uploadAskName: (name) => `${name} hat keinen gültigen freien Namen (NAME.CPU, höchstens 8 ` +
      'Buchstaben, Ziffern, _ oder -). Unter welchem Namen soll die Datei ins Verzeichnis?',
    uploadedMany: (count, dir) => `${count} Dateien liegen jetzt in ${dir}; LADEN findet sie.`,
    copyLink: 'Link zu diesem Programm kopieren',
    linkLabel: 'Link zum Programm',
    fullscreen: 'Vollbild',
    closeMessage: 'Meldung schließen',
    focusHint: 'Strg+Umschalt+E: aus dem Bild und zurück',
    loading: 'cpusim wird geladen …',
    keyBar: 'Tastenleiste',
    keyBarLabel: 'Tasten',
    enterKey: 'Enter',
    backspaceKey: 'Rücktaste',
    keyboard: 'Tastatur',
    typingLabel: 'Eingabe für das Programm',
    uploadHint: (name, dir) => `${name} liegt jetzt in ${dir}; LADEN findet die Datei.`,
    uploadBadName: (name) => `${name}: der Name muss die Form NAME.CPU haben ` +
      '(höchstens 8 Buchstaben, Ziffern, _ oder -).',
    uploadBadSize: (name, size) => `${name} ist keine Programmdatei: sie hat ${size} Byte statt 256.`,
    uploadReplace: (name) => `Die Datei ${name} gibt es schon. Ersetzen?`,
    uploadNotReplaced: (name) => `Die Datei ${name} bleibt, wie sie war.`,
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
    linkBad: 'Der Link enthält kein gültiges Programm (#cpu= braucht bis zu 256 Byte in ' +
      'base64url); ' +
      'das Programm startet leer.',
    linkNoFreeName: (name) => `Das Programm aus dem Link bekommt keinen Namen: ${name} und ` +
      'seine Ausweichnamen (~1 bis ~9) gibt es schon mit anderem Inhalt; das Programm startet leer.',
    linkBadName: (name) => `Der Link nennt einen ungültigen Dateinamen (${name}); ` +
      'das Programm startet leer.',
    programForeign: 'Programme werden nur von dieser Seite geladen (?program=); ' +
      'das Programm startet leer.',
    programFailed: (url, why) => `Das Programm ${url} konnte nicht geladen werden (${why}); ` +
      'das Programm startet leer.',
    programBadSize: (url, size) => `${url} ist keine Programmdatei (${size} Byte statt 256); ` +
      'das Programm startet leer.',
    examplesFailed: 'Die Beispielprogramme konnten nicht geladen werden; ' +
      'beim nächsten Start versucht die Seite es wieder.',
    noStorage: 'Der Browser bietet keinen Speicher für Dateien; SPEICHERN gilt nur bis zum Neuladen.',
    tempoBad: (value) => `Das Tempo ${value} gibt es nicht (?tempo= nimmt 0, 5, 10, 25, 50 ` +
      'oder 100 ms); es gilt 25 ms.',
    langBad: (value) => `Die Sprache ${value} gibt es nicht (?lang= nimmt de oder en); ` +
      'es gilt Deutsch.',
    ended: 'cpusim wurde beendet. Neu laden startet es wieder.',
    failed: (what) => `cpusim ist mit einem Fehler abgebrochen (${what}). Neu laden startet es wieder.`,
    toEga: 'EGA (640 × 350)',
    toVga: 'VGA (640 × 480)',
    otherLanguage: 'English',
  },
  en: {
    uploadLabel: 'Upload program',
    filesLabel: 'File in the directory',
    download: 'Download',
    delete: 'Delete',
    deleteAsk: (name) => `Delete the file ${name}?`,
    deleted: (name) => `${name} is deleted.`,
    inMemory: (name) => `${name} in memory`,
    uploadAskName: (name) => `${name} has no valid free name (NAME.CPU, at most 8 letters, ` +
      'digits, _ or -). Under which name shall the file go into the directory?',
    uploadedMany: (count, dir) => `${count} files are now in ${dir}; LOAD finds them.`,
    copyLink: 'Copy link to this program',
    linkLabel: 'Link to the program',
    fullscreen: 'Full screen',
    closeMessage: 'Close the message',
    focusHint: 'Ctrl+Shift+E: out of the picture and back',
    loading: 'cpusim is loading …',
    keyBar: 'Key bar',
    keyBarLabel: 'Keys',
    enterKey: 'Enter',
    backspaceKey: 'Backspace',
    keyboard: 'Keyboard',
    typingLabel: 'Typing for the program',
    uploadHint: (name, dir) => `${name} is now in ${dir}; LOAD finds the file.`,
    uploadBadName: (name) => `${name}: the name must have the form NAME.CPU ` +
      '(at most 8 letters, digits, _ or -).',
    uploadBadSize: (name, size) => `${name} is no program file: it has ${size} bytes instead of 256.`,
    uploadReplace: (name) => `The file ${name} exists already. Replace it?`,
    uploadNotReplaced: (name) => `The file ${name} stays as it was.`,
    readFailed: (name) => `${name} could not be read.`,
    storageFailed: 'The files could not be stored in the browser.',
    noFiles: '(no files)',
    linkCopied: 'The link to the program is on the clipboard.',
    linkShown: 'The link to the program is in the field beside.',
    noProgram: 'There is no program in memory.',
    linkProgram: (name) => `The program from the link is ready as ${name}: ENTER loads it.`,
    linkRenamed: (name, wanted) =>
      `The program from the link is ready as ${name} (${wanted} exists already with ` +
      'other contents): ENTER loads it.',
    linkBad: 'The link holds no valid program (#cpu= needs up to 256 bytes in base64url); ' +
      'the program starts empty.',
    linkNoFreeName: (name) => `The program from the link gets no name: ${name} and ` +
      'its alternative names (~1 to ~9) exist already with other contents; the program starts empty.',
    linkBadName: (name) => `The link names an invalid file name (${name}); ` +
      'the program starts empty.',
    programForeign: 'Programs are loaded from this site only (?program=); ' +
      'the program starts empty.',
    programFailed: (url, why) => `The program ${url} could not be loaded (${why}); ` +
      'the program starts empty.',
    programBadSize: (url, size) => `${url} is no program file (${size} bytes instead of 256); ` +
      'the program starts empty.',
    examplesFailed: 'The example programs could not be loaded; ' +
      'the page tries again at the next start.',
    noStorage: 'The browser offers no storage for files; SAVE lasts only until the page is reloaded.',
    tempoBad: (value) => `There is no tempo ${value} (?tempo= takes 0, 5, 10, 25, 50 ` +
      'or 100 ms); 25 ms applies.',
    langBad: (value) => `There is no language ${value} (?lang= takes de or en); ` +
      'German applies.',
    ended: 'cpusim has ended. Reloading the page starts it again.',
    failed: (what) => `cpusim stopped with an error (${what}). Reloading the page starts it again.`,
    toEga: 'EGA (640 × 350)',
    toVga: 'VGA (640 × 480)',
    otherLanguage: 'Deutsch',
  },
};

export const settings = readSettings(window.location);
export const language = Object.hasOwn(pageTexts, settings.lang || 'de') ? settings.lang || 'de' : 'de';
export const texts = pageTexts[language];
const tempoRungs = ['0', '5', '10', '25', '50', '100'];
const tempoOk = settings.tempo === null || tempoRungs.includes(settings.tempo);

export const programDir = '/programme';
export const canvas = document.getElementById('screen');
export const stage = document.getElementById('stage');
// Desynchronized: the canvas's changes go to the screen without waiting for the
// page's next frame, about a third less processor time during a Lauf.
const context = canvas.getContext('2d', { desynchronized: true });
const messageBox = document.getElementById('message');

// Notes on the address's settings stay in front of every later message.
const settingNotes = [];
if (settings.lang !== null && language !== settings.lang) settingNotes.push(texts.langBad(settings.lang));
if (!tempoOk) settingNotes.push(texts.tempoBad(settings.tempo));

export function showMessage(text, isError) {
  messageBox.textContent = settingNotes.concat(text ? [text] : []).join(' ');
  messageBox.className = isError || settingNotes.length > 0 ? 'error' : '';
  document.getElementById('message-close').hidden = messageBox.textContent === '';
}
// Closing a message closes the notes on the address's settings too.
document.getElementById('message-close').addEventListener('click', () => {
  settingNotes.length = 0;
  showMessage('', false);
  canvas.focus();
});
if (settingNotes.length > 0) showMessage('', true);

// The page's texts in the chosen language: data-text names the text, data-label the aria-label.
if (language !== 'de') {
  document.documentElement.lang = language;
  const manifest = document.querySelector('link[rel="manifest"]');
  if (manifest) manifest.href = `manifest-${language}.webmanifest`;  // the app's name in it
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = texts[element.dataset.text];
  }
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', texts[element.dataset.label]);
  }
}
// The controls, hidden till then in another language (index.html), show once every
// script of the page has put in its texts.
document.addEventListener('DOMContentLoaded', () => {
  document.documentElement.classList.remove('texts-pending');
});

// ---- the canvas: filling the stage, letterboxed ----
// The picture's size in the program's coordinates; the canvas has k times its pixels.
const picture = { width: 640, height: settings.ega ? 350 : 480 };

// The resolution factor the graphics draw at, taken at the start: that of the largest
// picture the screen can show (its own where whole, else the next above, the picture
// then reduced to fit), 1 to 4.
function resolutionFactor() {
  const ratio = window.devicePixelRatio || 1;
  const shown = Math.min(screen.width * ratio / picture.width,
    screen.height * ratio / picture.height);
  return Math.max(1, Math.min(4, Math.ceil(shown - 1e-6)));
}

// The drawn picture's size (the frame the program draws, k times the picture), and the
// canvas's shown size in device pixels.
const drawn = { width: 0, height: 0 };
const shown = { width: 0, height: 0 };

// The canvas fills the stage in whole device pixels. At a whole multiple of the drawn
// picture it holds the drawn pixels, repeated exactly; at any other size the program
// fills it with the picture reduced or enlarged to the shown pixels (area averaging).
export function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const w = picture.width, h = picture.height;
  const scale = Math.min(stage.clientWidth * ratio / w, stage.clientHeight * ratio / h);
  const deviceW = Math.max(1, Math.floor(w * scale + 1e-6));
  const deviceH = Math.max(1, Math.floor(h * scale + 1e-6));
  canvas.style.width = `${deviceW / ratio}px`;
  canvas.style.height = `${deviceH / ratio}px`;
  if (deviceW === shown.width && deviceH === shown.height) return;
  shown.width = deviceW;
  shown.height = deviceH;
  if (page.waiter) page.waiter();  // the program draws the picture at the new size
}
// Refitted whenever the stage changes size: a resized window, full screen, or the
// bar above taking more or fewer lines.
window.addEventListener('resize', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);
if (window.ResizeObserver) new ResizeObserver(fitCanvas).observe(stage);

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

// ---- the side of the program's console back end ----
export const page = {
  events: [],          // key events not yet taken by the program
  waiter: null,        // wakes the program's key wait
  waiting: false,      // the program waits for a key with nothing pending
  polling: false,      // the program looks for a key with nothing pending
  syncing: false,      // files are being written to the browser's storage
  hold: null,          // files being taken in from the storage: the program waits for them
  ended: false,
  changed: false,      // program changed since the last file action
  memory: null,        // the memory image at the program's last wait
  name: '',            // its file name
  firstFrameMs: null,  // time of the first picture since the page started loading
  lastEventAt: null,   // time of the newest key event
  waitingSince: null,  // time the program began its present key wait

  drawn,
  // The canvas's shown size for the program, width * 65536 + height.
  shownSize() { return shown.width * 65536 + shown.height; },

  // The whole drawn picture, the canvas's pixels.
  showFrame(pixels, width, height, factor) {
    page.showScaled(pixels, width, height, 0, 0, width, height, width, height, factor);
  },

  // The rectangle x, y, w, h of the canvas's pixels (width x height) is new; the drawn
  // picture is drawnW x drawnH at the resolution factor.
  showScaled(pixels, width, height, x, y, w, h, drawnW, drawnH, factor) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (drawn.width !== drawnW || drawn.height !== drawnH) {
      drawn.width = drawnW;
      drawn.height = drawnH;
      picture.width = drawnW / factor;
      picture.height = drawnH / factor;
      fitCanvas();
    }
    const view = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4);
    context.putImageData(new ImageData(view, width, height), 0, 0, x, y, w, h);
    if (page.firstFrameMs === null) {
      page.firstFrameMs = performance.now();
      document.getElementById('loading').hidden = true;
      canvas.classList.add('drawn');
      if (document.activeElement === document.body) canvas.focus();  // hidden before
    }
  },

  // A changed rectangle of the picture, at its place in the canvas.
  showRect(pixels, x, y, width, height) {
    const view = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4);
    context.putImageData(new ImageData(view, width, height), x, y);
  },

  // The drawn picture as a PNG data address (the canvas holds it scaled at non-whole sizes).
  drawnFrame() {
    const at = window.Module._cpusim_drawn_frame();
    if (!at) return null;
    const copy = document.createElement('canvas');
    copy.width = drawn.width;
    copy.height = drawn.height;
    const view = window.Module.HEAPU8.slice(at, at + drawn.width * drawn.height * 4);
    copy.getContext('2d').putImageData(
      new ImageData(new Uint8ClampedArray(view.buffer), drawn.width, drawn.height), 0, 0);
    return copy.toDataURL('image/png');
  },

  // Resolves when events are pending (or after timeoutMs, unless it is negative), and not
  // before files being taken in from the browser's storage are in the directory.
  waitForEvents(timeoutMs) {
    const held = () => page.hold || Promise.resolve();
    if (page.events.length > 0) return held();
    return new Promise((resolve) => {
      let timer = null;
      page.waiting = timeoutMs < 0;
      page.polling = !page.waiting;
      if (page.waiting) page.waitingSince = performance.now();
      page.waiter = () => {
        if (timer !== null) clearTimeout(timer);
        page.waiter = null;
        page.waiting = false;
        page.polling = false;
        resolve();
      };
      if (timeoutMs >= 0) timer = setTimeout(page.waiter, timeoutMs);
    }).then(held);
  },

  // A pause of the program: resolves after ms, or as soon as an event is pending.
  pause(ms) {
    if (page.events.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(() => page.waiter(), ms);
      page.waiter = () => {
        clearTimeout(timer);
        page.waiter = null;
        resolve();
      };
    });
  },

  // The key names the picture shows: [{key, x, y, w, h}] in canvas pixels, newest first.
  keyPlaces: [],
  showKeyPlaces(text) {
    page.keyPlaces = text.split('\n').filter((line) => line).map((line) => {
      const [key, x, y, w, h] = line.split(' ');
      return { key, x: Number(x), y: Number(y), w: Number(w), h: Number(h) };
    });
  },

  // The two menu lines for the live region (the micro step's sentence has its own, reference.js).
  showMenuLines(first, second) {
    const text = [first, second].map((line) => line.replace(/\s+/g, ' ').trim())
      .filter((line) => line).join(' – ');
    const live = document.getElementById('live');
    if (live.textContent !== text) live.textContent = text;
  },

  // A key event for the program (every key the page takes goes through here).
  pushEvent(line) {
    page.events.push(line);
    page.lastEventAt = performance.now();
    page.waiting = false;
    page.polling = false;
    if (page.waiter) page.waiter();
  },

  takeEvents() {
    const text = page.events.join('\n');
    page.events.length = 0;
    return text;
  },

  publishProgram(changed, memory, name) {
    const listed = page.name;
    page.changed = changed;
    page.memory = memory;
    page.name = name;
    if (name !== listed && window.Module && window.Module.FS) refreshFileList();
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

  // The program waits or looks for a key, every event is taken and the files are kept
  // (for drivers; the page's scripts run only while the program waits for something).
  idle() {
    return (page.waiting || page.polling || page.ended) && page.events.length === 0 &&
      !page.syncing && !page.hold;
  },
};
// ---- keys: browser key names to the names of the program's key table ----
const namedKeys = {
  F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9',
  F10: 'F10', F11: 'F11', F12: 'F12', Escape: 'ESC', Enter: 'ENTER', Backspace: 'BKSP',
  Tab: 'TAB', ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT',
  Home: 'HOME', End: 'END', PageUp: 'PGUP', PageDown: 'PGDN', Insert: 'INS', Delete: 'DEL',
};

// ChromeOS keyboards have a top row of browser keys where others have F1 to F10;
// there they act as F1 to F10 in their row order (the browser lets the page keep
// most of them). Elsewhere these keys keep their meaning.
const chromeOsTopRow = {
  BrowserBack: 'F1', BrowserForward: 'F2', BrowserRefresh: 'F3', ZoomToggle: 'F4',
  LaunchApplication1: 'F5', BrightnessDown: 'F6', BrightnessUp: 'F7', AudioVolumeMute: 'F8',
  AudioVolumeDown: 'F9', AudioVolumeUp: 'F10',
};
const onChromeOs = /\bCrOS\b/.test(navigator.userAgent);

// Ctrl+Shift+E, which none of the program's keys uses, takes the keyboard focus out of
// the picture to the page's first control, and from anywhere back into the picture.
function isFocusKey(event) {
  return event.ctrlKey && event.shiftKey && !event.altKey && !event.metaKey && event.code === 'KeyE';
}

function onKeyDown(event) {
  if (isFocusKey(event)) {
    event.preventDefault();
    if (document.activeElement === canvas && !page.ended) document.getElementById('upload').focus();
    else canvas.focus();
    return;
  }
  if (page.ended) return;
  const name = namedKeys[event.key] || (onChromeOs ? chromeOsTopRow[event.key] : undefined);
  const inControl = event.target instanceof Element && event.target !== typing &&
    event.target.closest('#bar, #keybar');
  // On the page's controls only the function keys go to the program (the key bar's
  // text field takes every key for it).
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
    page.pushEvent(`K ${name} ${mods || '-'}`);
    return;
  }
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  if ([...event.key].length === 1 && (altGraph || (!event.ctrlKey && !event.altKey && !event.metaKey))) {
    event.preventDefault();
    page.pushEvent(`T ${event.key}`);
  }
}
document.addEventListener('keydown', onKeyDown);

// ---- pointer and touch: a click or tap on a key name the picture shows presses the key ----
// How far beside a name a click still counts, in CSS pixels (a finger is less exact).
const pointerReach = { mouse: 4, pen: 6, touch: 12 };

// The key whose name is at the pointer's place on the canvas (the newest under it, else
// the nearest within reach), or null.
function keyAtPointer(event) {
  const rect = canvas.getBoundingClientRect();
  if (rect.width === 0 || rect.height === 0) return null;
  const scale = drawn.width / rect.width;
  const x = (event.clientX - rect.left) * scale, y = (event.clientY - rect.top) * scale;
  const reach = (pointerReach[event.pointerType] || pointerReach.mouse) * scale;
  let best = null, bestDistance = reach * reach;
  for (const p of page.keyPlaces) {
    const dx = x < p.x ? p.x - x : x >= p.x + p.w ? x - (p.x + p.w) : 0;
    const dy = y < p.y ? p.y - y : y >= p.y + p.h ? y - (p.y + p.h) : 0;
    const distance = dx * dx + dy * dy;
    if (distance === 0) return p.key;
    if (distance < bestDistance) {
      best = p.key;
      bestDistance = distance;
    }
  }
  return best;
}

canvas.addEventListener('pointerup', (event) => {
  if (page.ended || (event.pointerType === 'mouse' && event.button !== 0)) return;
  const key = keyAtPointer(event);
  if (!key) return;
  event.preventDefault();
  canvas.focus();
  page.pushEvent(`K ${key} -`);
});
// The pointer becomes a hand over a key name (a finger shows none).
canvas.addEventListener('pointermove', (event) => {
  if (event.pointerType === 'touch') return;
  const cursor = !page.ended && keyAtPointer(event) ? 'pointer' : '';
  if (canvas.style.cursor !== cursor) canvas.style.cursor = cursor;
});

// ---- the key bar: the keys a touch screen or a keyboard without F-keys lacks ----
// Shown at once where the main pointer is a finger; elsewhere its control shows it.
const keyBar = document.getElementById('keybar');
const keyBarSwitch = document.getElementById('keybar-switch');
const typing = document.getElementById('typing');

function showKeyBar(shown) {
  keyBar.hidden = !shown;
  keyBarSwitch.setAttribute('aria-pressed', String(shown));
}
showKeyBar(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
keyBar.classList.add('set');  // from now on as the bar's control sets it (page.css)
keyBarSwitch.addEventListener('click', () => showKeyBar(keyBar.hidden));

// A click or tap on the bar's switch or keys leaves the focus where it was (in the
// picture, or in the text field of the on-screen keyboard, which would close
// without it); a control reached by Tab still takes Enter and Space.
for (const button of [keyBarSwitch, ...keyBar.querySelectorAll('button[data-key]')]) {
  button.addEventListener('pointerdown', (event) => event.preventDefault());
}
for (const button of keyBar.querySelectorAll('button[data-key]')) {
  button.addEventListener('click', () => {
    if (page.ended) return;
    const [kind, name] = button.dataset.key.split(' ');
    page.pushEvent(kind === 'K' ? `K ${name} -` : `T ${name}`);
  });
}

// "Tastatur" focuses a text field, so the device shows its on-screen keyboard;
// what is typed there goes to the program (named keys through the key handler).
document.getElementById('keyboard').addEventListener('click', () => typing.focus());
typing.addEventListener('input', (event) => {
  if (event.isComposing) return;
  if (event.inputType === 'deleteContentBackward') page.pushEvent('K BKSP -');
  else if (typing.value) page.pushEvent(`T ${typing.value}`);
  typing.value = '';
});
typing.addEventListener('compositionend', () => {
  if (typing.value) page.pushEvent(`T ${typing.value}`);
  typing.value = '';
});

// ---- page controls ----
document.getElementById('fullscreen').addEventListener('click', () => {
  toggleFullscreen();
  canvas.focus();
});

// This page's address with one setting changed (value null: left out, '': a bare name).
function addressWith(name, value) {
  const query = new URLSearchParams(window.location.search);
  if (value === null) query.delete(name);
  else query.set(name, value);
  const search = query.toString().replace(/=(&|$)/g, '$1');
  return (search ? `?${search}` : window.location.pathname) + window.location.hash;
}

(function settingSwitches() {
  const screen = document.getElementById('screen-switch');
  screen.href = addressWith('ega', settings.ega ? null : '');
  screen.textContent = settings.ega ? texts.toVga : texts.toEga;
  const other = language === 'de' ? 'en' : 'de';
  const lang = document.getElementById('lang-switch');
  lang.href = addressWith('lang', other);
  lang.hreflang = other;
  lang.lang = other;
  lang.textContent = texts.otherLanguage;
})();

// Leaving with a program changed since the last file action asks first, as closing the window does.
window.addEventListener('beforeunload', (event) => {
  if (page.ended || !page.changed) return;
  event.preventDefault();
  event.returnValue = '';
});
window.addEventListener('pagehide', () => keepFiles());

// ---- offline: a service worker keeps the site's files (browsers run one on https
// and on localhost only). The build's version names the worker, so a new build is
// kept as a whole; without the network the kept worker goes on serving.
window.addEventListener('load', () => {
  if (!('serviceWorker' in navigator) || !window.isSecureContext || openedFromDisk) return;
  fetch('version.txt', { cache: 'no-store' })
    .then((response) => (response.ok ? response.text() : Promise.reject()))
    .then((version) => navigator.serviceWorker.register(
      `sw.js?v=${encodeURIComponent(version.trim())}`))
    .catch(() => {});
});

// ---- start: the directory from the browser's storage, then the program ----
// Opened from disk (file://) the browser loads no program (disk.js says how to serve
// the folder).
const openedFromDisk = window.location.protocol === 'file:';
window.Module = {
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => {
    page.ended = true;
    if (openedFromDisk) return;  // its message stays
    document.getElementById('loading').hidden = true;
    showMessage(texts.failed(what), true);
  },
  cpusimPage: page,
  // The WebAssembly program is fetched once the page's first paint (the loading sign)
  // is on screen, so its download delays nothing of that; a hidden page starts at once.
  // (The single file hands over its bytes in wasmBinary.)
  instantiateWasm: (imports, receive) => {
    const url = 'cpusim.wasm';
    const whole = () => fetch(url, { credentials: 'same-origin' })
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(
        new Error(`${url}: HTTP ${response.status}`))))
      .then((bytes) => WebAssembly.instantiate(bytes, imports));
    const start = () => {
      const binary = window.Module.wasmBinary;
      // Streamed where the server names the type; read whole where it does not.
      const made = binary ? WebAssembly.instantiate(binary, imports)
        : WebAssembly.instantiateStreaming(fetch(url, { credentials: 'same-origin' }), imports)
          .catch(whole);
      made.then((result) => receive(result.instance), (why) => window.Module.onAbort(String(why)));
    };
    if (document.visibilityState === 'hidden') start();
    else requestAnimationFrame(() => setTimeout(start, 0));
    return {};
  },
  preRun: [() => {
    performance.mark('cpusim-prerun');
    window.Module.FS.mkdir(programDir);
    window.Module.addRunDependency('program-directory');
    loadDirectory()
      .then(() => putInExamples().catch(() => showMessage(texts.examplesFailed, true)))
      .then(() => {
        performance.mark('cpusim-directory');
        return programFromAddress().catch(() => {
          showMessage(texts.linkBad, true);
          return [];
        });
      })
      .then((program) => {
        refreshFileList();
        const args = [];
        if (settings.ega) args.push('--ega');
        if (settings.virtualTime) args.push('--virtual-time');
        if (language !== 'de') args.push('--lang', language);
        if (settings.tempo !== null && tempoOk) args.push('--tempo', settings.tempo);
        args.push('--scale', String(resolutionFactor()));
        window.Module.startArguments = args.concat(program);
        window.Module.removeRunDependency('program-directory');
      });
  }],
  onRuntimeInitialized: () => {
    performance.mark('cpusim-runtime');
    canvas.focus();
    window.Module.callMain(window.Module.startArguments || []);
  },
};
canvas.height = picture.height;
fitCanvas();
