// The page of calcul K306: the window's form (k306.js and k306.wasm, the same C++ TForm1 as the
// window's) shown in the page's elements. The page reports what the user does to a control by the
// control's name, and shows what the form then shows; it holds none of the form's rules. Its own
// parts are the presentation, the chart of every period, the days-needed answer, the address
// that keeps the settings and the offline copy.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // What the user did, as the form's entry points name it.
  const TOGGLED = 0;
  const EDITED = 1;
  const PICKED = 2;
  const STEPPED = 3;
  const EDITING_ENDED = 4;
  const MOVED = 5;
  const PRESSED = 6;

  let engine;       // the form's functions, once loaded
  const typed = {}; // a spin field's text as last seen, to tell a step of its arrows

  function bindEngine(module) {
    const f = (name, args) => module.cwrap('k306_' + name, 'string', args);
    return {
      open: f('open', []),
      event: f('event', ['string', 'number', 'string']),
      text: f('text', ['number', 'string']),
      periods: f('periods', []),
      days: f('days', ['string']),
    };
  }

  // --- Showing the form's controls -----------------------------------------------------------

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  function setAttribute(element, name, value) {
    const text = String(value);
    if (element.getAttribute(name) !== text) element.setAttribute(name, text);
  }

  // What the user sees is what the form holds: the user's own changes are not shown back.
  const language = () => $('cbLangue').selectedIndex;
  // The language of the page's own texts: the HTML comes with those of the form's start-up.
  let pageLanguage = language();

  function showText(element, text) {
    if (element.type === 'checkbox') {
      setText(element.nextElementSibling, text);  // the box's caption
    } else if (element.tagName === 'INPUT') {
      if (element.value !== text) element.value = text;
      typed[element.id] = text;
    } else if (element.tagName === 'SELECT') {
      // A list shows its selected item; the period list shows the period the form holds.
      if ('spin' in element.dataset && element.value !== text) element.value = text;
    } else {
      setText(element, text);
    }
  }

  function showItems(select, items) {
    const options = select.options;
    for (let i = 0; i < items.length; ++i) {
      if (i < options.length) {
        if (options[i].text !== items[i]) options[i].text = items[i];
      } else {
        select.append(new Option(items[i]));
      }
    }
    while (options.length > items.length) options[options.length - 1].remove();
  }

  function showPosition(element, position) {
    if (element.value !== String(position)) element.value = position;
    if (element.id === 'sbProportion') {
      setText($('sbProportionValue'), `${position} %`);
      setAttribute(element, 'aria-valuetext', `${position} %`);
    }
  }

  // Shows what changed in the controls the page has (the window and its picture it has not).
  function show(changes) {
    for (const [name, parts] of Object.entries(changes.controls)) {
      const element = $(name);
      if (!element) continue;
      if ('items' in parts) showItems(element, parts.items);
      if ('selection' in parts && element.selectedIndex !== parts.selection) {
        element.selectedIndex = parts.selection;
      }
      if ('text' in parts) showText(element, parts.text);
      if ('checked' in parts) element.checked = parts.checked;
      if ('position' in parts) showPosition(element, parts.position);
      if ('hint' in parts) {
        if (parts.hint) setAttribute(element, 'title', parts.hint);
        else element.removeAttribute('title');
      }
      if ('enabled' in parts) element.disabled = !parts.enabled;
    }
    if (changes.errors.length > 0) showMessage(changes.errors.join('\n'));
    if (language() !== pageLanguage) showPageTexts();
  }

  // The page's own texts, in the language the form shows.
  function showPageTexts() {
    const l = language();
    pageLanguage = l;
    document.documentElement.lang = engine.text(l, 'htmlLang');
    for (const element of document.querySelectorAll('[data-text]')) {
      setText(element, engine.text(l, element.dataset.text));
    }
  }

  function showMessage(text) {
    setText($('alert'), text);
  }

  // --- More than the window: the chart, the days needed, the address ------------------------

  // One row per allowed period: its duration, and a bar on a linear scale.
  function showChart() {
    const periods = JSON.parse(engine.periods());
    const longest = Math.max(...periods.map(([, seconds]) => seconds), 1);
    const chosen = Number($('csPINePeriode').value);
    const rows = $('chartPeriods').tBodies[0].rows;
    periods.forEach(([period, seconds, duration], i) => {
      const row = rows[i];
      setAttribute(row, 'data-seconds', seconds);
      if (period === chosen) {
        setAttribute(row, 'class', 'chosen');
        setAttribute(row, 'aria-current', 'true');
      } else if (row.hasAttribute('aria-current')) {
        row.removeAttribute('class');
        row.removeAttribute('aria-current');
      }
      const [text, bar] = row.cells[1].children;
      const width = `${(100 * seconds / longest).toFixed(2)}%`;
      if (bar.firstElementChild.style.width !== width) bar.firstElementChild.style.width = width;
      setText(text, duration);
    });
  }

  function showDaysAnswer() {
    const output = $('periodForDays');
    const days = $('forDays').value;
    const answer = days ? engine.days(days) : '';
    const {period, answer: text} = answer ? JSON.parse(answer) : {period: 0, answer: ''};
    output.dataset.period = period ? String(period) : '';
    setText(output, text);
  }

  // The number fields, as the address keeps them.
  const NUMBER_FIELDS = ['csPINeHarm1low', 'csPINeHarm1high', 'csPINeHarm2low', 'csPINeHarm2high',
                         'csPINePeriode'];

  // The settings as an address: opening it sets every control again.
  function settings() {
    const on = [];
    for (const box of document.querySelectorAll('#calculator input[type=checkbox]')) {
      if (box.checked) on.push(box.id.slice(2));
    }
    const params = new URLSearchParams();
    params.set('lang', engine.text(language(), 'htmlLang'));
    params.set('type', $('eType').textContent);
    params.set('on', on.join('.'));
    for (const name of [...NUMBER_FIELDS, 'EDateDebut', 'sbProportion']) {
      params.set(name, $(name).value);
    }
    for (const name of ['cbCABLAGE', 'cbVersion']) params.set(name, $(name).selectedIndex);
    if ($('forDays').value) params.set('days', $('forDays').value);
    return params;
  }

  // Written once the results are shown: rewriting the address costs more than the results.
  let addressPending = false;
  function keepAddress() {
    if (addressPending) return;
    addressPending = true;
    setTimeout(() => {
      addressPending = false;
      const address = `?${settings()}`;
      if (location.search !== address) history.replaceState(null, '', address);
    });
  }

  // After every change: the page's own views of the form's state.
  function refresh() {
    showChart();
    showDaysAnswer();
    keepAddress();
  }

  // --- The user's actions, reported to the form ---------------------------------------------

  function report(name, what, value = '') {
    show(JSON.parse(engine.event(name, what, String(value))));
  }

  function reported(name, what, value) {
    report(name, what, value);
    refresh();
  }

  function connectSpinField(input) {
    const name = input.id;
    input.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        reported(name, STEPPED, event.key === 'ArrowUp' ? 1 : -1);
      } else if (event.key === 'Enter') {
        event.preventDefault();
        reported(name, EDITING_ENDED, 'enter');
      }
    });
    input.addEventListener('input', (event) => {
      if (event.inputType) {
        typed[name] = input.value;
        reported(name, EDITED, input.value);
        return;
      }
      // The field's own arrows: one step from the text shown before, which the form steps.
      const before = typed[name];
      const steps = Number(input.value) < Number(before) ? -1 : 1;
      input.value = before;
      reported(name, STEPPED, steps);
    });
    input.addEventListener('blur', () => reported(name, EDITING_ENDED, 'focus'));
  }

  function connect() {
    for (const box of document.querySelectorAll('#calculator input[type=checkbox]')) {
      box.addEventListener('change', () => reported(box.id, TOGGLED, box.checked ? 1 : 0));
    }
    for (const input of document.querySelectorAll('#calculator input[type=number]')) {
      connectSpinField(input);
    }
    for (const select of document.querySelectorAll('select')) {
      select.addEventListener('change', () => {
        if ('spin' in select.dataset) {
          // A list of the allowed periods: the chosen one is typed and delivered.
          report(select.id, EDITED, select.value);
          reported(select.id, EDITING_ENDED, 'enter');
        } else {
          reported(select.id, PICKED, select.selectedIndex);
        }
      });
    }
    for (const button of document.querySelectorAll('#calculator button')) {
      button.addEventListener('click', () => reported(button.id, PRESSED));
    }
    const slider = $('sbProportion');
    slider.addEventListener('input', () => {
      showPosition(slider, Number(slider.value));  // its percentage beside it
      reported(slider.id, MOVED, slider.value);
    });
    const start = $('EDateDebut');
    start.addEventListener('input', () => reported(start.id, EDITED, start.value));
    const days = $('forDays');
    days.addEventListener('input', () => {
      showDaysAnswer();
      keepAddress();
    });
    $('calculator').addEventListener('submit', (event) => event.preventDefault());
  }

  // --- Opening: the form's start-up, then the settings of the address -----------------------

  const LANGUAGES = ['fr', 'en', 'de'];

  // The language the address names, else the browser's first among the page's, else English.
  function wantedLanguage(params) {
    const asked = params.get('lang');
    if (asked !== null && LANGUAGES.includes(asked)) return LANGUAGES.indexOf(asked);
    for (const tag of navigator.languages || [navigator.language]) {
      const index = LANGUAGES.indexOf(String(tag).slice(0, 2).toLowerCase());
      if (index >= 0) return index;
    }
    return LANGUAGES.indexOf('en');
  }

  // Does what a user would: changes the element as the user's input does, then reports it.
  function act(name, what, value = '') {
    const element = $(name);
    if (what === TOGGLED) element.checked = value !== 0;
    if (what === PICKED) element.selectedIndex = value;
    if (what === EDITED) element.value = value;
    if (what === MOVED) {
      element.value = value;
      showPosition(element, Number(element.value));
    }
    report(name, what, value);
  }

  // Sets the controls as the address says, through the same actions a user would take.
  function restore(params) {
    const l = wantedLanguage(params);
    if (l !== language()) act('cbLangue', PICKED, l);
    // The type button shows each type in turn: pressed until the wanted one shows, or once round.
    const type = $('eType');
    if (params.has('type') && type.textContent !== params.get('type')) {
      const first = type.textContent;
      do {
        act('bChangerDeType', PRESSED);
      } while (type.textContent !== params.get('type') && type.textContent !== first);
    }
    if (params.has('on')) {
      const on = new Set(params.get('on').split('.').map((caption) => `cb${caption}`));
      for (const box of document.querySelectorAll('#calculator input[type=checkbox]')) {
        if (box.checked !== on.has(box.id)) act(box.id, TOGGLED, on.has(box.id) ? 1 : 0);
      }
    }
    for (const name of ['cbCABLAGE', 'cbVersion']) {
      if (params.has(name)) act(name, PICKED, Number(params.get(name)));
    }
    for (const name of NUMBER_FIELDS) {
      if (!params.has(name) || params.get(name) === $(name).value) continue;
      act(name, EDITED, params.get(name));
      act(name, EDITING_ENDED, 'focus');
    }
    if (params.has('sbProportion')) act('sbProportion', MOVED, Number(params.get('sbProportion')));
    if (params.has('EDateDebut')) act('EDateDebut', EDITED, params.get('EDateDebut'));
    if (params.has('days')) $('forDays').value = params.get('days');
  }

  // Opening runs in three short tasks, so that none holds the page for long: the form's start-up;
  // its state shown, with the settings of the address (the first result); then the page's own
  // views, the user's input and the offline copy.
  function openForm(module) {
    performance.mark('k306-engine-loaded');
    engine = bindEngine(module);
    return JSON.parse(engine.open());
  }

  function showFirstResult(state) {
    show(state);
    restore(new URLSearchParams(location.search));
    performance.mark('k306-first-result');
  }

  function finishOpening() {
    refresh();
    connect();
    $('TForm1').setAttribute('aria-busy', 'false');
    document.body.dataset.ready = 'true';
    offerUpdates();
  }

  // The engine could not be loaded: say so in the page's language; the results shown would
  // belong to nothing, so they go.
  function fail() {
    const texts = JSON.parse($('alert').dataset.texts);
    const params = new URLSearchParams(location.search);
    showMessage(texts[LANGUAGES[wantedLanguage(params)]]);
    for (const name of ['eDuree', 'eDateFin']) setText($(name), '');
    for (const element of document.querySelectorAll('#TForm1 input, #TForm1 select, #TForm1 button')) {
      element.disabled = true;
    }
    $('TForm1').setAttribute('aria-busy', 'false');
    document.body.dataset.failed = 'true';
  }

  // --- The offline copy and its updates -----------------------------------------------------

  // Registered once the first result is shown, so as not to slow it down. A new version, once
  // its service worker has stored every file, is offered; its button opens it.
  function offerUpdates() {
    if (!('serviceWorker' in navigator)) return;
    let opening = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (opening) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const offer = () => {
        if (!registration.waiting || !navigator.serviceWorker.controller) return;
        $('updateReady').hidden = false;
        $('updateReload').onclick = () => {
          opening = true;
          registration.waiting.postMessage('activate');
        };
      };
      offer();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed') offer();
        });
      });
    }, () => {});
  }

  const nextTask = (value) => new Promise((resolve) => setTimeout(resolve, 0, value));
  if (typeof createK306 === 'function') {
    createK306({printErr: () => {}})
        .then(nextTask).then(openForm)
        .then(nextTask).then(showFirstResult)
        .then(nextTask).then(finishOpening)
        .catch(fail);
  } else {
    fail();
  }
})();
