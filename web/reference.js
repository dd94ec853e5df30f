// In the page's language: the instruction reference (isa_data.js) and the
// lessons as drop-downs at the end of the bar, and under the picture the
// sentence of the micro step on screen.
import { isaReference } from './isa_data.js';
import { language } from './page.js';

const german = language !== 'en';
const el = (tag, text) => {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  return e;
};
// The drop-downs and the sentence's line are in the page from the start, so the
// page's layout does not change when they are filled.
const panel = (id, title) => {
  const details = document.getElementById(id);
  details.querySelector('summary').textContent = title;
  const body = el('div');
  body.className = 'cs-body';
  // It scrolls on its own: Tab reaches it, so the keys scroll it too.
  body.tabIndex = 0;
  body.setAttribute('role', 'region');
  body.setAttribute('aria-label', title);
  details.append(body);
  return body;
};

// A row: opcode, form, length, flags, steps by cycle (and without the jump).
const all = isaReference;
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
} else {
  document.getElementById('reference').remove();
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

const sentence = document.getElementById('step-sentence');
document.addEventListener('cpusim-step', (event) => {
  sentence.textContent = event.detail;
});
