// The program directory of the web page: kept in the browser's storage,
// listed for download, fed by uploads and, at the first start, by the lesson programs.
import { canvas, page, programDir, showMessage, texts } from './page.js';

// ---- the program directory in the browser's storage ----
// Each file is one IndexedDB record (name: bytes and time). A page writes only
// the files it changed itself, so pages open in several tabs never remove or
// turn back each other's files. A page that wrote files says so on a broadcast
// channel, and the other pages take them in at once (the program waits for that
// before it goes on), so SPEICHERN in a tab in the background, too, finds a file
// another tab wrote and asks before replacing it.
const storage = {
  db: null,
  kept: new Map(),  // name: "size:time" of the file as last written to or read from the store
  again: false,     // files changed while a write was under way
  lookAgain: false, // others wrote files while this page wrote its own
  deleted: new Set(),  // files deleted here, still in the store
  channel: window.BroadcastChannel ? new BroadcastChannel('cpusim-files') : null,
};

export function fs() { return window.Module.FS; }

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

export async function loadDirectory() {
  storage.db = await openStorage();
  if (!storage.db) {
    showMessage(texts.noStorage, true);
    return;
  }
  for (const [name, record] of await storedFiles()) takeIn(name, record);
}

// Takes in the files other pages stored since, unless this page changed them too.
// The program goes on only when they are in the directory.
function takeInOthersFiles() {
  if (!storage.db || page.ended || !window.Module || !window.Module.FS) return;
  if (page.syncing) {
    storage.lookAgain = true;
    return;
  }
  const done = page.hold || Promise.resolve();
  const hold = done.then(async () => {
    const local = new Set(directoryNames());
    for (const [name, record] of await storedFiles()) {
      const kept = storage.kept.get(name);
      const unchangedHere = local.has(name) ? fileStamp(name) === kept : kept === undefined;
      const newer = kept === undefined || record.time > Number(kept.split(':')[1]);
      if (unchangedHere && newer) takeIn(name, record);
    }
    refreshFileList();
  }).catch(() => {}).finally(() => {
    if (page.hold === hold) page.hold = null;
  });
  page.hold = hold;
}
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible') takeInOthersFiles();
});
if (storage.channel) storage.channel.onmessage = () => takeInOthersFiles();

// Tells the other pages that this one wrote files.
function announceFiles() {
  if (storage.channel) storage.channel.postMessage('written');
}

// The one writer of the store: puts the records [key, record] and deletes the keys
// in one transaction; resolves true once all are stored, false on a failure.
function writeStore(puts, deletes) {
  return new Promise((resolve) => {
    try {
      const transaction = storage.db.transaction('files', 'readwrite');
      const files = transaction.objectStore('files');
      for (const [key, record] of puts) files.put(record, key);
      for (const key of deletes) files.delete(key);
      transaction.oncomplete = () => {
        announceFiles();
        resolve(true);
      };
      transaction.onerror = () => resolve(false);
      transaction.onabort = () => resolve(false);
    } catch (e) {
      resolve(false);
    }
  });
}

// The store's record of a file in the directory.
function fileRecord(name) {
  const path = `${programDir}/${name}`;
  return { bytes: fs().readFile(path), time: fs().stat(path).mtime.getTime() };
}

// Writes the files changed since they were last kept, and forgets the deleted ones.
export function keepFiles() {
  if (!window.Module || !window.Module.FS) return;
  const changed = directoryNames().filter((n) => storage.kept.get(n) !== fileStamp(n));
  const deleted = [...storage.deleted];
  if (changed.length === 0 && deleted.length === 0) return;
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
    if (storage.lookAgain) {
      storage.lookAgain = false;
      takeInOthersFiles();
    }
  };
  const stamps = changed.map((name) => [name, fileStamp(name)]);
  writeStore(changed.map((name) => [name, fileRecord(name)]), deleted).then((stored) => {
    if (stored) {
      for (const [name, stamp] of stamps) storage.kept.set(name, stamp);
      for (const name of deleted) {
        storage.deleted.delete(name);
        storage.kept.delete(name);
      }
    }
    done(!stored);
  });
}

// The list of the directory's files, after the program in memory (unsaved changes
// included), which is chosen unless the user chose a file; its value is ''.
const memoryEntry = '';
export function refreshFileList() {
  const select = document.getElementById('files');
  const names = directoryNames();
  const chosen = select.dataset.chosen;  // the user's choice, if any
  const options = names.map((n) => new Option(n, n));
  if (page.memory && page.name) options.unshift(new Option(texts.inMemory(page.name), memoryEntry));
  if (options.length === 0) options.push(new Option(texts.noFiles, memoryEntry));
  const shown = options.map((o) => `${o.value}:${o.text}`).join('/');
  if (shown !== select.dataset.shown) {
    select.replaceChildren(...options);
    select.dataset.shown = shown;
    if (options.some((o) => o.value === chosen)) select.value = chosen;
  }
  const none = !(page.memory && page.name) && names.length === 0;
  select.disabled = none;
  document.getElementById('download').disabled = none;
  document.getElementById('delete').disabled = select.value === memoryEntry;
}
document.getElementById('files').addEventListener('change', (event) => {
  event.target.dataset.chosen = event.target.value;
  refreshFileList();
});

// Deletes the chosen file, after a question; the store forgets it at once.
document.getElementById('delete').addEventListener('click', () => {
  const name = document.getElementById('files').value;
  if (name === memoryEntry || !directoryNames().includes(name)) return;
  if (!window.confirm(texts.deleteAsk(name))) return;
  fs().unlink(`${programDir}/${name}`);
  storage.deleted.add(name);
  keepFiles();
  refreshFileList();
  showMessage(texts.deleted(name), false);
  canvas.focus();
});

// DOS form of a program file name: NAME.CPU with up to 8 letters, digits, _ or -.
export function programFileName(name) {
  const m = /^([A-Za-z0-9_-]{1,8})(\.cpu)?$/i.exec(name || '');
  return m ? `${m[1].toUpperCase()}.CPU` : null;
}

// ---- upload and download ----
// The parts of the name a browser's repeated download gets ("TEST (1).CPU"):
// [whole, name, number], or null.
function repeatDownload(name) {
  return /^(.*?)\s*\((\d+)\)(\.cpu)?$/i.exec(name || '');
}

// A free valid name like `name`: its letters, digits, _ and - in capitals, cut to
// 8 characters, with a number from `first` on at the end where that name is taken
// (or always, when `first` is given).
function freeNameLike(name, first) {
  const base = (name || '').replace(/\.cpu$/i, '').replace(/[^A-Za-z0-9_-]/g, '')
    .toUpperCase().slice(0, 8) || 'PROGRAMM';
  const taken = new Set(directoryNames());
  if (first === undefined && !taken.has(`${base}.CPU`)) return `${base}.CPU`;
  for (let n = first || 1; n < 1000; n++) {
    const candidate = `${base.slice(0, 8 - String(n).length)}${n}.CPU`;
    if (!taken.has(candidate)) return candidate;
  }
  return null;
}

// The name an uploaded file goes in as: its own, or that of a repeated download
// ("TEST (1).CPU" as "TEST1.CPU") when it is free; else the page asks, offering a
// free valid name. null: not uploaded.
function uploadName(fileName) {
  const own = programFileName(fileName);
  if (own) return own;
  const again = repeatDownload(fileName);
  const repeated = again ? programFileName(again[1] + again[2]) : null;
  if (repeated && !directoryNames().includes(repeated)) return repeated;
  let suggestion = again ? freeNameLike(again[1], Number(again[2]) + 1) : freeNameLike(fileName);
  for (;;) {
    const answer = window.prompt(texts.uploadAskName(fileName), suggestion || '');
    if (answer === null) return null;
    const name = programFileName(answer.trim());
    if (name) return name;
    suggestion = freeNameLike(answer);
  }
}

// Puts an uploaded file into the directory, saying so in the message bar.
// Resolves to {name} when it went in (under that name), else to {why} (a text
// naming the file).
async function uploadFile(file) {
  const refuse = (why) => {
    showMessage(why, true);
    return { why };
  };
  const name = uploadName(file.name);
  if (!name) return refuse(texts.uploadBadName(file.name));
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    return refuse(texts.readFailed(file.name));
  }
  if (bytes.length !== 256) return refuse(texts.uploadBadSize(file.name, bytes.length));
  const path = `${programDir}/${name}`;
  if (directoryNames().includes(name) && !window.confirm(texts.uploadReplace(name))) {
    return { why: texts.uploadNotReplaced(name) };
  }
  fs().writeFile(path, bytes);
  keepFiles();
  showMessage(texts.uploadHint(name, programDir), false);
  return { name };
}

// Several files at once: the last message counts the files that went in and
// names each refused one with why.
document.getElementById('upload').addEventListener('change', async (event) => {
  const files = [...event.target.files];
  event.target.value = '';
  canvas.focus();
  const taken = [], refused = [];
  for (const file of files) {
    const { name, why } = await uploadFile(file);
    if (name) taken.push(name);
    else refused.push(why);
  }
  if (files.length < 2) return;
  const parts = [];
  if (taken.length > 1) parts.push(texts.uploadedMany(taken.length, programDir));
  else if (taken.length === 1) parts.push(texts.uploadHint(taken[0], programDir));
  showMessage(parts.concat(refused).join(' '), refused.length > 0);
});

document.getElementById('download').addEventListener('click', () => {
  let name = document.getElementById('files').value;
  canvas.focus();
  let bytes;
  if (name === memoryEntry) {
    if (!page.memory || !page.name) return;
    [name, bytes] = [page.name, page.memory];
  } else {
    try {
      bytes = fs().readFile(`${programDir}/${name}`);
    } catch (e) {
      showMessage(texts.readFailed(name), true);
      return;
    }
  }
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
});


// ---- the lesson programs ----
// The page's folder examples/ holds lesson programs, named in examples/programs.txt.
// They are put into the directory once per browser, at the first start: a file of
// the same name that is there already stays as it is, and a note in the store
// keeps them from coming back after the user deleted or changed one. Without the
// browser's storage they come at every start (nothing is kept then anyway).
const examplesNote = '/notes/examples';  // a store key no file name can have

function storedRecord(key) {
  return new Promise((resolve) => {
    const request = storage.db.transaction('files').objectStore('files').get(key);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(undefined);
  });
}

async function fetchExample(name) {
  const response = await fetch(`examples/${name}`, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (bytes.length !== 256) throw new Error(`${name}: ${bytes.length} bytes`);
  return [name, bytes];
}

// Writes the added programs and the note in one transaction, so neither comes without the other.
async function keepExamples(added) {
  const stamps = added.map((name) => [name, fileStamp(name)]);
  const puts = added.map((name) => [name, fileRecord(name)]);
  if (await writeStore(puts.concat([[examplesNote, { time: Date.now() }]]), [])) {
    for (const [name, stamp] of stamps) storage.kept.set(name, stamp);
  } else {
    showMessage(texts.storageFailed, true);
  }
}

export async function putInExamples() {
  if (storage.db && await storedRecord(examplesNote)) return;
  let programs;
  try {
    const response = await fetch('examples/programs.txt', { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const names = (await response.text()).split('\n').map((n) => n.trim())
      .filter((n) => n !== '' && programFileName(n) === n);
    programs = await Promise.all(names.map(fetchExample));
  } catch (e) {
    showMessage(texts.examplesFailed, true);
    return;
  }
  const present = new Set(directoryNames());
  const added = [];
  for (const [name, bytes] of programs) {
    if (present.has(name)) continue;
    fs().writeFile(`${programDir}/${name}`, bytes);
    added.push(name);
  }
  if (storage.db) await keepExamples(added);
}
