// Programs carried by links: ?program=URL of the same site, #cpu=DATA&name=NAME,
// and the control that copies a link to the program in memory.
import { fs, programFileName } from './files.js';
import { canvas, page, programDir, settings, showMessage, texts } from './page.js';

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
    showMessage(texts.linkNoFreeName(wanted), true);
    return [];
  }
  showMessage(name === wanted ? texts.linkProgram(name) : texts.linkRenamed(name, wanted), false);
  return [`${programDir}/${name}`];
}

export function decodeBase64Url(text) {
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

// A program file in a link: its bytes up to the last one that is not zero (at
// least one), so a short program gives a short link.
function linkBytes(image) {
  let end = image.length;
  while (end > 1 && image[end - 1] === 0) end--;
  return image.subarray(0, end);
}

// The 256-byte program file of a link's bytes: the bytes left out are zeros.
// Links of the whole 256 bytes load as they are; more than 256 bytes are no program.
function programOfLink(bytes) {
  if (!bytes || bytes.length === 0 || bytes.length > 256) return null;
  const image = new Uint8Array(256);
  image.set(bytes);
  return image;
}

// The program named by the address, as arguments for the program's start.
export async function programFromAddress() {
  if (settings.linkData !== null) {
    const bytes = programOfLink(decodeBase64Url(settings.linkData));
    if (!bytes) {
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

// ---- the copy control ----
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
  // A task carried in the link (#task=) goes on with the program.
  const task = settings.taskLink;
  const link = `${base}#cpu=${encodeBase64Url(linkBytes(page.memory))}&name=${encodeURIComponent(name)}` +
    (task !== null ? `&task=${task}` : '');
  const field = document.getElementById('link');
  field.value = link;
  field.hidden = false;
  const copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
  copied.then(() => showMessage(texts.linkCopied, false), () => showMessage(texts.linkShown, false));
});

