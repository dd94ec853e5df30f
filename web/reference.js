// The instruction reference beside the screen: a panel in the page's language
// made from isa_data.js (which cpusim --isa --format web writes). It floats at
// the bottom right, so the stage and the canvas keep their size.
(function () {
  'use strict';
  const all = window.cpusimIsa;
  if (!all) return;
  const data = all[document.documentElement.lang] || all.de;

  const panel = document.createElement('details');
  panel.id = 'reference';
  panel.style.cssText = 'position:fixed;right:8px;bottom:8px;max-width:min(60em,calc(100vw - 16px));' +
    'background:#222;color:#ddd;border:1px solid #888;border-radius:3px;z-index:10;font:13px/1.3 system-ui,sans-serif';
  const summary = document.createElement('summary');
  summary.textContent = data.title;
  summary.style.cssText = 'cursor:pointer;padding:2px 8px';
  panel.append(summary);

  const body = document.createElement('div');
  body.style.cssText = 'max-height:60vh;overflow:auto;padding:0 8px 8px';
  const intro = document.createElement('p');
  intro.textContent = data.intro;
  const table = document.createElement('table');
  table.style.cssText = 'border-collapse:collapse;font:12px monospace';
  const head = table.createTHead().insertRow();
  for (const text of data.heads) {
    const th = document.createElement('th');
    th.textContent = text;
    th.style.cssText = 'text-align:left;padding:1px 8px 1px 0;position:sticky;top:0;background:#222';
    head.append(th);
  }
  const rows = table.createTBody();
  for (const row of data.rows) {
    const tr = rows.insertRow();
    for (const value of row) {
      const td = tr.insertCell();
      td.textContent = value;
      td.style.cssText = 'padding:1px 8px 1px 0;vertical-align:top;white-space:nowrap';
    }
  }
  body.append(intro, table);
  panel.append(body);
  document.body.append(panel);
})();
