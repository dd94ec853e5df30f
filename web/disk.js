// Opened from disk (file://) the browser loads no program, and most browsers not
// even the page's modules; this plain script, which they do run, says in the
// sign and the message bar how to serve the folder, and hides the bar's controls.
'use strict';
(() => {
  if (window.location.protocol !== 'file:') return;
  const fromDisk = {
    de: 'Diese Seite läuft nur von einem Webserver, nicht aus einer Datei geöffnet. ' +
      'Im Ordner der Seite zum Beispiel: python3 -m http.server --bind 127.0.0.1 8000, ' +
      'dann im Browser die Adresse 127.0.0.1:8000 öffnen.',
    en: 'This page runs from a web server only, not opened as a file. In the page\'s ' +
      'folder for example: python3 -m http.server --bind 127.0.0.1 8000, then open the ' +
      'address 127.0.0.1:8000 in the browser.',
  };
  const lang = (new URLSearchParams(window.location.search).get('lang') || '').toLowerCase();
  const text = Object.hasOwn(fromDisk, lang) ? fromDisk[lang] : fromDisk.de;
  const loading = document.getElementById('loading');
  delete loading.dataset.text;  // where the page's modules do run, they leave it as it is
  loading.textContent = text;
  loading.classList.add('error');
  const message = document.getElementById('message');
  message.textContent = text;
  message.className = 'error';
  // Without the program the bar's controls would do nothing: only the notice stays.
  for (const control of document.querySelectorAll('#bar .control, #focus-hint, #panels')) {
    control.hidden = true;
  }
})();
