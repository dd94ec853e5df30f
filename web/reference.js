// Beside the screen, in the page's language: the sentence of the micro step on
// screen, and two panels: the instruction
// reference from isa_data.js (which cpusim --isa --format web writes) and the
// numbered lesson programs from examples/lessons.txt (which the build writes
// from the sources' headers). They float at the bottom right, so the stage and
// the canvas keep their size.
(function () {
  'use strict';
  const german = document.documentElement.lang !== 'en';
  const words = german
    ? { lessons: 'Lektionen', lessonsIntro: 'Jede Lektion lädt ihr Programm in den LADEN-Dialog (ENTER lädt es).' }
    : { lessons: 'Lessons', lessonsIntro: 'Each lesson offers its program in the LOAD dialog (ENTER loads it).' };

  const box = document.createElement('div');
  box.id = 'panels';
  box.style.cssText = 'position:fixed;right:8px;bottom:8px;display:flex;gap:6px;align-items:flex-end;' +
    'max-width:calc(100vw - 16px);z-index:10;font:13px/1.3 system-ui,sans-serif';

  function panel(id, title) {
    const details = document.createElement('details');
    details.id = id;
    details.style.cssText = 'background:#222;color:#ddd;border:1px solid #888;border-radius:3px;' +
      'max-width:min(60em,calc(100vw - 16px))';
    const summary = document.createElement('summary');
    summary.textContent = title;
    summary.style.cssText = 'cursor:pointer;padding:2px 8px';
    const body = document.createElement('div');
    body.style.cssText = 'max-height:60vh;overflow:auto;padding:0 8px 8px';
    details.append(summary, body);
    box.append(details);
    return body;
  }

  function paragraph(text) {
    const p = document.createElement('p');
    p.textContent = text;
    return p;
  }

  const isa = window.cpusimIsa && (window.cpusimIsa[german ? 'de' : 'en'] || window.cpusimIsa.de);
  if (isa) {
    const body = panel('reference', isa.title);
    const table = document.createElement('table');
    table.style.cssText = 'border-collapse:collapse;font:12px monospace';
    const head = table.createTHead().insertRow();
    for (const text of isa.heads) {
      const th = document.createElement('th');
      th.textContent = text;
      th.style.cssText = 'text-align:left;padding:1px 8px 1px 0;position:sticky;top:0;background:#222';
      head.append(th);
    }
    const rows = table.createTBody();
    for (const row of isa.rows) {
      const tr = rows.insertRow();
      for (const value of row) {
        const td = tr.insertCell();
        td.textContent = value;
        td.style.cssText = 'padding:1px 8px 1px 0;vertical-align:top;white-space:nowrap';
      }
    }
    body.append(paragraph(isa.intro), table);
  }

  // "N<TAB>NAME<TAB>German title<TAB>English title" per line.
  const lessonsBody = panel('lessons', words.lessons);
  lessonsBody.append(paragraph(words.lessonsIntro));
  const list = document.createElement('ol');
  list.style.cssText = 'margin:0;padding-left:2.2em';
  lessonsBody.append(list);
  fetch('examples/lessons.txt', { credentials: 'same-origin' })
    .then((response) => (response.ok ? response.text() : ''))
    .then((text) => {
      for (const line of text.split('\n')) {
        const [number, name, de, en] = line.split('\t');
        if (!name || !/^[A-Z0-9_]{1,8}$/.test(name)) continue;
        const item = document.createElement('li');
        item.value = Number(number);
        const link = document.createElement('a');
        const address = new URLSearchParams(location.search);
        address.set('program', `examples/${name}.CPU`);
        link.href = `?${address}`;
        link.textContent = `${name}.CPU`;
        link.style.color = '#9cf';
        item.append(link, ` ${german ? de : en}`);
        list.append(item);
      }
    })
    .catch(() => {});
  document.body.append(box);

  // The sentence of the micro step on screen ("IP (03) geht über den Adressbus
  // zum Speicher."), as the program reports it; hidden until the first Schritt.
  const sentence = document.createElement('div');
  sentence.id = 'step-sentence';
  sentence.setAttribute('aria-live', 'polite');
  sentence.style.cssText = 'position:fixed;left:8px;bottom:8px;max-width:calc(100vw - 40em);' +
    'padding:2px 8px;background:#222;color:#ddd;border:1px solid #888;border-radius:3px;' +
    'font:13px/1.3 system-ui,sans-serif;z-index:10';
  sentence.hidden = true;
  document.addEventListener('cpusim-step', (event) => {
    sentence.textContent = event.detail;
    sentence.hidden = event.detail === '';
  });
  document.body.append(sentence);
})();
