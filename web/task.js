// A task in the page: ?task=URL of the same site or #task=TEXT (the task
// file's UTF-8 text in base64url) shows its title and text above the canvas,
// and "Prüfen" runs its cases on the program in memory (the batch runner,
// in the program's wasm, without animation) and lists the results.
import { decodeBase64Url } from './links.js';
import { canvas, fitCanvas, language, page, settings } from './page.js';

function taskPage() {
  const taskTexts = {
    de: {
      check: 'Prüfen',
      checking: 'Die Fälle laufen …',
      allPassed: 'Alle Fälle bestanden.',
      caseLine: (n) => `Fall ${n}`,
      hiddenCase: 'verdeckt',
      passed: 'bestanden',
      failed: 'nicht bestanden',
      expectedGot: (expected, got) => `erwartet ${expected}, erhalten ${got}`,
      given: (given, expected) => `${given || '(nichts gesetzt)'} ⇒ ${expected}`,
      hiddenCount: (n) => (n === 1 ? '1 verdeckter Fall' : `${n} verdeckte Fälle`),
      noProgram: 'Es ist kein Programm im Arbeitsspeicher: erst LADEN oder ERSTELLEN.',
      foreign: 'Aufgaben werden nur von dieser Seite geladen (?task=).',
      failedLoad: (url, why) => `Die Aufgabe ${url} konnte nicht geladen werden (${why}).`,
      badLink: 'Der Link enthält keine gültige Aufgabe (#task= braucht UTF-8-Text in base64url).',
      tooLarge: 'Die Aufgabe ist größer als 1 MiB.',
    },
    en: {
      check: 'Check',
      checking: 'Running the cases …',
      allPassed: 'All cases passed.',
      caseLine: (n) => `Case ${n}`,
      hiddenCase: 'hidden',
      passed: 'passed',
      failed: 'failed',
      expectedGot: (expected, got) => `expected ${expected}, got ${got}`,
      given: (given, expected) => `${given || '(nothing set)'} ⇒ ${expected}`,
      hiddenCount: (n) => (n === 1 ? '1 hidden case' : `${n} hidden cases`),
      noProgram: 'There is no program in memory: LOAD or CREATE one first.',
      foreign: 'Tasks are loaded from this site only (?task=).',
      failedLoad: (url, why) => `The task ${url} could not be loaded (${why}).`,
      badLink: 'The link holds no valid task (#task= takes UTF-8 text in base64url).',
      tooLarge: 'The task is larger than 1 MiB.',
    },
  };
  const t = taskTexts[language] || taskTexts.de;
  const maxTaskBytes = 1 << 20;
  const taskUrl = settings.taskUrl;
  const taskLink = settings.taskLink;

  // Kept beside the program's module, where a driver of the page finds it.
  const state = { name: 'AUFGABE.AUF', text: null, task: null, result: null, error: null };
  window.Module.cpusimTask = state;

  // The section above the canvas.
  const section = document.createElement('section');
  section.id = 'task';
  section.hidden = true;
  const title = document.createElement('h1');
  const body = document.createElement('p');
  body.className = 'task-text';
  const cases = document.createElement('ul');
  cases.className = 'task-cases';
  const controls = document.createElement('div');
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'task-check';
  button.textContent = t.check;
  const summary = document.createElement('span');
  summary.id = 'task-summary';
  summary.setAttribute('role', 'status');
  controls.append(button, summary);
  const results = document.createElement('ol');
  results.id = 'task-results';
  section.append(title, body, cases, controls, results);
  document.getElementById('stage').before(section);

  function decodeText(bytes) {
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (e) {
      return null;
    }
  }

  async function loadText() {
    if (taskLink !== null) {
      const bytes = decodeBase64Url(taskLink);
      const text = bytes && bytes.length <= maxTaskBytes ? decodeText(bytes) : null;
      if (text === null) throw new Error(t.badLink);
      return text;
    }
    let url;
    try {
      url = new URL(taskUrl, window.location.href);
    } catch (e) {
      url = null;
    }
    if (!url || url.origin !== window.location.origin) throw new Error(t.foreign);
    try {
      state.name = decodeURIComponent(url.pathname.split('/').pop()) || state.name;
    } catch (e) {
      // a malformed escape: the default name stands
    }
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin' });
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
    } catch (e) {
      throw new Error(t.failedLoad(taskUrl, e.message));
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > maxTaskBytes) throw new Error(t.tooLarge);
    const text = decodeText(bytes);
    if (text === null) throw new Error(t.failedLoad(taskUrl, 'UTF-8'));
    return text;
  }

  // The program's answer for the task; with `check` the cases run on `memory`.
  // Arguments go through memory of the program's malloc, freed right after.
  function ask(memory, name, check) {
    const M = window.Module;
    const held = [];
    const put = (bytes) => {
      const at = M._malloc(bytes.length);
      M.HEAPU8.set(bytes, at);
      held.push(at);
      return at;
    };
    const utf8 = (text) => put(new TextEncoder().encode(`${text}\0`));
    try {
      const answer = M._cpusim_task(utf8(state.name), utf8(state.text),
        memory ? put(memory) : 0, utf8(name || ''), check ? 1 : 0);
      held.push(answer);
      return JSON.parse(M.UTF8ToString(answer));
    } finally {
      for (const at of held) M._free(at);
    }
  }

  function showError(message) {
    state.error = message;
    title.textContent = state.name;
    body.textContent = message;
    body.classList.add('error');
    controls.hidden = true;
    section.hidden = false;
    fitCanvas();
  }

  function showTask(task) {
    title.textContent = task.title || state.name;
    body.textContent = task.text;
    cases.replaceChildren();
    for (const c of task.cases) {
      const item = document.createElement('li');
      item.textContent = `${t.caseLine(c.case)}: ${t.given(c.given, c.expected)}`;
      cases.append(item);
    }
    if (task.hidden > 0) {
      const item = document.createElement('li');
      item.textContent = t.hiddenCount(task.hidden);
      cases.append(item);
    }
    section.hidden = false;
    fitCanvas();
  }

  function showResult(answer) {
    state.result = answer;
    results.replaceChildren();
    for (const r of answer.result.results) {
      const item = document.createElement('li');
      item.className = r.passed ? 'passed' : 'failed';
      let line = `${t.caseLine(r.case)}${r.hidden ? ` (${t.hiddenCase})` : ''}: ` +
        (r.passed ? t.passed : t.failed);
      if (!r.passed && !r.hidden) line += ` – ${t.expectedGot(r.expected, r.got)}`;
      item.textContent = line;
      results.append(item);
    }
    summary.textContent = answer.passedAll ? t.allPassed : answer.line;
    fitCanvas();
  }

  button.addEventListener('click', () => {
    canvas.focus();
    if (!state.task) return;
    if (!page.memory || !page.name) {
      summary.textContent = t.noProgram;
      results.replaceChildren();
      return;
    }
    if (page.ended) return;  // the program has ended: nothing left to run the cases in
    summary.textContent = t.checking;
    showResult(ask(page.memory, page.name, true));
  });

  // The task is read once the program runs (its wasm reads it) and waits.
  const loaded = loadText().then((text) => { state.text = text; });
  const started = window.Module.onRuntimeInitialized;
  window.Module.onRuntimeInitialized = () => {
    try {
      started();
    } finally {
      loaded.then(showLoaded, (e) => showError(e.message));
    }
  };
  function showLoaded() {
    const answer = ask(null, '', false);
    if (!answer.ok) {
      showError(answer.error);
      return;
    }
    state.task = answer.task;
    showTask(answer.task);
  }
}
if (settings.taskUrl !== null || settings.taskLink !== null) taskPage();
