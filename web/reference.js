// In the page's language: the instruction reference (isa_data.js) and the
// lessons as drop-downs at the end of the bar, and under the picture the
// sentence of the micro step on screen.
(function () {
  'use strict';
  const german = document.documentElement.lang !== 'en';
  const el = (tag, text) => {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const style = el('style', '#panels{display:flex;gap:6px}#panels details{position:relative}' +
    '#panels summary{cursor:pointer}.cs-body{position:absolute;right:0;top:100%;z-index:10;' +
    'max-height:60vh;max-width:90vw;overflow:auto;padding:4px 8px;background:#222;' +
    'border:1px solid #888}#panels a{color:#9cf}#panels table{font:12px monospace;' +
    'white-space:nowrap}#panels td,#panels th{padding:0 8px 0 0;text-align:left}' +
    '#step-sentence{order:1;flex:none;height:1.3em;padding:2px 8px;white-space:nowrap;' +
    'overflow:hidden;text-overflow:ellipsis}');
  const box = el('div');
  box.id = 'panels';
  const panel = (id, title) => {
    const details = el('details');
    details.id = id;
    const body = el('div');
    body.className = 'cs-body';
    details.append(el('summary', title), body);
    box.append(details);
    return body;
  };

  // A row: opcode, form, length, flags, steps by cycle (and without the jump).
  const all = window.cpusimIsa;
  const isa = all && (all.texts[german ? 'de' : 'en'] || all.texts.de);
  const cyclesText = (cycles) => cycles
    .map((steps, i) => (steps.length ? `${i + 1}: ${steps.map((n) => isa.steps[n]).join(', ')}` : ''))
    .filter((text) => text).join(' | ');
  if (isa) {
    const table = el('table');
    const head = table.createTHead().insertRow();
    for (const text of isa.heads) head.append(el('th', text));
    const rows = table.createTBody();
    for (const [opcode, form, length, flags, cycles, notTaken] of all.rows) {
      let steps = cyclesText(cycles);
      if (notTaken) steps += `  ${isa.notTaken.replace('%1', cyclesText(notTaken))}`;
      const tr = rows.insertRow();
      for (const value of [opcode, form, length, isa.flags[flags], steps]) tr.insertCell().textContent = value;
    }
    panel('reference', isa.title).append(el('p', isa.intro), table);
  }

  // The lessons in order, titled by their sources' first three lines.
  const list = el('ol');
  panel('lessons', german ? 'Lektionen' : 'Lessons').append(list);
  const fetchText = (path) => fetch(path, { credentials: 'same-origin' })
    .then((response) => (response.ok ? response.text() : ''));
  async function listLessons() {
    const names = (await fetchText('examples/programs.txt')).split('\n')
      .map((line) => line.trim().replace(/\.CPU$/, '')).filter((name) => /^[A-Z0-9_]{1,8}$/.test(name));
    const heads = await Promise.all(names.map((name) => fetchText(`examples/${name}.ASM`)));
    names.forEach((name, i) => {
      const lines = heads[i].split('\n');
      const number = /^; Lektion (\d+) /.exec(lines[2] || '');
      if (!number) return;
      const item = el('li');
      item.value = Number(number[1]);
      const link = el('a', `${name}.CPU`);
      const address = new URLSearchParams(location.search);
      address.set('program', `examples/${name}.CPU`);
      link.href = `?${address}`;
      item.append(link, ` ${(lines[german ? 0 : 1] || '').replace(/^; [A-Z0-9_]+ - /, '')}`);
      list.append(item);
    });
  }
  const lessons = list.parentElement.parentElement;
  lessons.addEventListener('toggle', () => {
    if (lessons.open && !list.dataset.listed) {
      list.dataset.listed = 'yes';
      listLessons().catch(() => {});
    }
  });

  const sentence = el('div');
  sentence.id = 'step-sentence';
  sentence.setAttribute('aria-live', 'polite');
  document.addEventListener('cpusim-step', (event) => {
    sentence.textContent = event.detail;
  });
  document.head.append(style);
  (document.getElementById('bar') || document.body).append(box);
  const stage = document.getElementById('stage');
  if (stage) stage.after(sentence);
  else document.body.append(sentence);
  // One line of its own, so the room left for the picture never changes with it; the
  // page fits the picture to that room again.
  window.dispatchEvent(new Event('resize'));
})();
