// The page of calcul K306: the window's form (k306.js and k306.wasm, the same C++ TForm1 as the
// window's) shown in the page's elements. The page reports what the user does to a control by the
// control's name, and shows what the form then shows; it holds none of the form's rules. Its own
// parts are the presentation, the chart of every period, the days-needed answer, the address
// that keeps the settings and the offline copy.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // What the user did, in the form's vocabulary of actions (form::Action's names).
  const TOGGLED = 'toggle';
  const EDITED = 'edit';
  const PICKED = 'pick';
  const STEPPED = 'step';
  const EDITING_ENDED = 'end-editing';
  const MOVED = 'move';
  const PRESSED = 'press';

  let engine;       // the form's functions, once loaded
  let ready = false; // the form is open and answers
  const early = [];  // what the user did before that, replayed once it is

  // The form's functions. Strings go over in memory allocated for them, whatever their length:
  // the engine's stack is small and of fixed size. One allocation holds a call's strings, one
  // after the other. A null answer (a call the engine refused) reads as null.
  function bindEngine(module) {
    const utf8Size = (text) => module.lengthBytesUTF8(text) + 1;  // with its ending zero
    const call = (name, ...args) => {
      const sizes = args.map((arg) => (typeof arg === 'number' ? 0 : utf8Size(arg)));
      const total = sizes.reduce((sum, size) => sum + size, 0);
      const block = total > 0 ? module._malloc(total) : 0;
      if (total > 0 && !block) throw new RangeError(`no memory for ${total} bytes`);
      try {
        let next = block;
        const values = args.map((arg, i) => {
          if (typeof arg === 'number') return arg;
          const pointer = next;
          module.stringToUTF8(arg, pointer, sizes[i]);
          next += sizes[i];
          return pointer;
        });
        const answer = module[`_k306_${name}`](...values);
        return answer ? module.UTF8ToString(answer) : null;
      } finally {
        if (block) module._free(block);
      }
    };
    return {
      open: () => call('open'),
      event: (name, what, value) => call('event', name, what, value),
      text: (language, name) => call('text', language, name) ?? '',
      days: (typed) => call('days', typed),
      start: () => call('start') ?? '',
      limits: () => call('limits'),
      accepts: (typed) => call('accepts', typed) !== '0',
    };
  }

  // --- Showing the form's controls -----------------------------------------------------------

  // An element holding one text node keeps it, with its characters changed: cheaper for the
  // browser than the new node textContent puts in its place. An empty text leaves no node.
  function setText(element, text) {
    const node = element.firstChild;
    if (node !== null && node.nodeType === Node.TEXT_NODE && node.nextSibling === null && text) {
      if (node.data !== text) node.data = text;
    } else if (element.textContent !== text) {
      element.textContent = text;
    }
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
      if (element.getAttribute('role') === 'spinbutton') showSpinValue(element);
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

  // A spin field tells its value to assistive technology while it holds a number.
  function showSpinValue(input) {
    if (/^-?\d+$/.test(input.value.trim())) setAttribute(input, 'aria-valuenow', Number(input.value));
    else input.removeAttribute('aria-valuenow');
  }

  function showPosition(element, position) {
    if (element.value !== String(position)) element.value = position;
    if (element.id === 'sbProportion') {
      setText($('sbProportionValue'), `${position} %`);
      setAttribute(element, 'aria-valuetext', `${position} %`);
    }
  }

  let startWritten = null;  // the text the form last wrote into the start field, until announced

  // Shows what changed in the controls the page has (the window and its picture it has not).
  function show(changes) {
    for (const [name, parts] of Object.entries(changes.controls)) {
      const element = $(name);
      if (!element) continue;
      if ('items' in parts) showItems(element, parts.items);
      if ('selection' in parts && element.selectedIndex !== parts.selection) {
        element.selectedIndex = parts.selection;
      }
      // The start field given a text the user did not type: the form put its default back.
      if (name === 'EDateDebut' && 'text' in parts && element.value !== parts.text) {
        startWritten = parts.text;
      }
      if ('text' in parts) showText(element, parts.text);
      if ('checked' in parts && element.checked !== parts.checked) element.checked = parts.checked;
      if ('position' in parts) showPosition(element, parts.position);
      // The language box's label already says what its hint says.
      if ('hint' in parts && name !== 'cbLangue') {
        if (parts.hint) setAttribute(element, 'title', parts.hint);
        else if (element.hasAttribute('title')) element.removeAttribute('title');
      }
      if ('enabled' in parts && element.disabled === parts.enabled) {
        element.disabled = !parts.enabled;
      }
    }
    if (changes.errors.length > 0) showMessage(changes.errors.join('\n'));
    if ('chart' in changes) showChart(changes.chart);
    if ('csPINePeriode' in changes.controls) showChosenPeriod();
    if ('days' in changes) showDays(changes.days);
    if ('days' in changes || 'csPINePeriode' in changes.controls) showUsePeriod();
    if (language() !== pageLanguage) showPageTexts();
  }

  // The page's own texts, in the language the form shows.
  function showPageTexts() {
    const l = language();
    pageLanguage = l;
    const code = engine.text(l, 'htmlLang');
    document.documentElement.lang = code;
    for (const element of document.querySelectorAll('[data-text]')) {
      setText(element, engine.text(l, element.dataset.text));
    }
    setAttribute(document.querySelector('meta[name="description"]'), 'content',
                 engine.text(l, 'description'));
    setAttribute(document.querySelector('link[rel="manifest"]'), 'href', `manifest-${code}.webmanifest`);
  }

  function showMessage(text) {
    setText($('alert'), text);
  }

  // --- More than the window: the chart, the days needed, the address ------------------------

  // The chart's rows as last written, read once from the HTML (written at build time with the
  // form's start-up state, or in the language of the first paint): a change writes only what
  // differs from them, without reading the page back.
  let chartRows = null;
  function shownChart() {
    chartRows ??= Array.from($('chartPeriods').tBodies[0].rows, (row) => {
      const [text, {firstElementChild: bar}] = row.cells[1].children;
      return {row, text, bar, period: Number(row.dataset.period),
              seconds: Number(row.dataset.seconds), width: parseFloat(bar.style.width),
              duration: text.textContent, chosen: row.hasAttribute('aria-current')};
    });
    return chartRows;
  }

  // One row per allowed period: its duration, and a bar on a linear scale. The engine sends the
  // rows again only when the memory state or the language changed them.
  function showChart(periods) {
    let longest = 1;
    for (const [, seconds] of periods) longest = Math.max(longest, seconds);
    const rows = shownChart();
    periods.forEach(([, seconds, duration], i) => {
      const shown = rows[i];
      if (shown.seconds !== seconds) {
        shown.seconds = seconds;
        shown.row.dataset.seconds = seconds;
      }
      const width = Number((100 * seconds / longest).toFixed(2));  // percent, as the HTML has it
      if (shown.width !== width) {
        shown.width = width;
        shown.bar.style.width = `${width}%`;
      }
      if (shown.duration !== duration) {
        shown.duration = duration;
        setText(shown.text, duration);
      }
    });
  }

  // The row of the period the form holds stands out.
  function showChosenPeriod() {
    const chosen = Number($('csPINePeriode').value);
    for (const shown of shownChart()) {
      const isChosen = shown.period === chosen;
      if (shown.chosen === isChosen) continue;
      shown.chosen = isChosen;
      if (isChosen) {
        shown.row.className = 'chosen';
        shown.row.setAttribute('aria-current', 'true');
      } else {
        shown.row.removeAttribute('class');
        shown.row.removeAttribute('aria-current');
      }
    }
  }

  // The engine answers every text typed, the empty one included (with the range); it sends the
  // answer again when the form's changes change it.
  function showDays({period, answer}) {
    const output = $('periodForDays');
    const shownPeriod = period ? String(period) : '';
    if (output.dataset.period !== shownPeriod) output.dataset.period = shownPeriod;
    setText(output, answer);
  }

  function showDaysAnswer() {
    showDays(JSON.parse(engine.days($('forDays').value)));
    showUsePeriod();
  }

  // The answer's period can be taken when it is not the one the form already holds.
  function showUsePeriod() {
    const period = $('periodForDays').dataset.period;
    const disabled = !period || period === $('csPINePeriode').value;
    const button = $('usePeriod');
    if (button.disabled !== disabled) button.disabled = disabled;
  }

  // The fields whose text the address keeps.
  const NUMBER_FIELDS = ['csPINeHarm1low', 'csPINeHarm1high', 'csPINeHarm2low', 'csPINeHarm2high',
                         'csPINePeriode'];

  // The form's check boxes, and the word that stands for a ticked one in the address: its name
  // without the kind's prefix ("URMS" for cbURMS, "Harm1OddOnly" for cbHarm1OddOnly), read back by
  // looking each box up in the same way.
  const checkBoxes = () => document.querySelectorAll('#calculator input[type=checkbox]');
  const addressToken = (box) => box.id.slice(2);

  // The settings as an address: opening it replays them. The start field keeps its text as shown
  // and, beside it, the start date the form last read from it, so that a half-typed date opens on
  // the same results.
  function settings() {
    const on = [];
    for (const box of checkBoxes()) {
      if (box.checked) on.push(addressToken(box));
    }
    const params = new URLSearchParams();
    params.set('lang', engine.text(language(), 'htmlLang'));
    params.set('type', $('eType').textContent);
    params.set('on', on.join('.'));
    for (const name of [...NUMBER_FIELDS, 'sbProportion']) params.set(name, $(name).value);
    for (const name of ['cbCABLAGE', 'cbVersion']) params.set(name, $(name).selectedIndex);
    const start = engine.start();
    if (start !== $('EDateDebut').value) params.set('start', start);
    params.set('EDateDebut', $('EDateDebut').value);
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

  // --- One announcement per change ----------------------------------------------------------

  // Fills a printf format of the text table with texts, in order.
  const fill = (format, ...texts) => format.replace(/%[sd]/g, () => String(texts.shift() ?? ''));

  let announcing = false;
  // Read once the change is done: the labelled results, after a reset start date if there was one.
  function announce(extra = '') {
    if (announcing) return;
    announcing = true;
    setTimeout(() => {
      announcing = false;
      const l = language();
      const parts = [];
      if (startWritten !== null) parts.push(fill(engine.text(l, 'startReset'), startWritten));
      startWritten = null;
      if (extra) parts.push(extra);
      parts.push(fill(engine.text(l, 'announceResults'), $('lDuree').textContent,
                      $('eDuree').textContent, $('lDateFin').textContent,
                      $('eDateFin').textContent));
      setText($('announce'), parts.join(' '));
    });
  }

  // --- The user's actions, reported to the form ---------------------------------------------

  // Reports one action; before the form answers, it is kept and replayed afterwards.
  function report(name, what, value = '') {
    if (!ready) {
      early.push([name, what, String(value)]);
      return;
    }
    const answer = engine.event(name, what, String(value));
    if (answer) show(JSON.parse(answer));
  }

  function reported(name, what, value) {
    report(name, what, value);
    if (!ready) return;
    keepAddress();
    announce();
  }

  // A spin field is a text field: its arrows are the keyboard's, stepped by the form; the wheel
  // scrolls the page, as over any text.
  function connectSpinField(input) {
    const name = input.id;
    input.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        reported(name, STEPPED, event.key === 'ArrowUp' ? 1 : -1);
      } else if (event.key === 'Enter') {
        event.preventDefault();
        reported(name, EDITING_ENDED);
      }
    });
    // A keystroke that leaves what the form does not accept as typing is undone, as in the windows.
    let accepted = input.value;
    input.addEventListener('beforeinput', () => { accepted = input.value; });
    input.addEventListener('input', () => {
      if (ready && !engine.accepts(input.value)) {
        const typed = input.value.length - accepted.length;
        const caret = Math.max(0, (input.selectionStart ?? 0) - Math.max(0, typed));
        input.value = accepted;
        input.setSelectionRange(caret, caret);
        return;
      }
      accepted = input.value;
      reported(name, EDITED, input.value);
    });
    input.addEventListener('blur', () => reported(name, EDITING_ENDED));
  }

  function choosePeriod(period) {
    report('csPINePeriode', EDITED, period);
    reported('csPINePeriode', EDITING_ENDED);
  }

  function connect() {
    for (const box of document.querySelectorAll('#calculator input[type=checkbox]')) {
      box.addEventListener('change', () => reported(box.id, TOGGLED, box.checked ? 1 : 0));
    }
    for (const input of document.querySelectorAll('#calculator input[role=spinbutton]')) {
      connectSpinField(input);
    }
    for (const select of document.querySelectorAll('select')) {
      select.addEventListener('change', () => {
        // A list of the allowed periods: the chosen one is typed and delivered.
        if ('spin' in select.dataset) choosePeriod(select.value);
        else reported(select.id, PICKED, select.selectedIndex);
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
      if (!ready) return;
      showDaysAnswer();
      keepAddress();
      announce($('periodForDays').textContent);
    });
    $('usePeriod').addEventListener('click', () => {
      const period = $('periodForDays').dataset.period;
      if (period) choosePeriod(period);
    });
    $('copyLink').addEventListener('click', () => copy(location.href));
    $('copyResults').addEventListener('click', () => copy(
        [['lDuree', 'eDuree'], ['lDateFin', 'eDateFin']]
            .map(([label, value]) => `${$(label).textContent}: ${$(value).textContent}`)
            .join('\n')));
    // A skip link brings the focus itself, not only the view, to the results or the planning.
    for (const link of document.querySelectorAll('a.skip')) {
      link.addEventListener('click', (event) => {
        event.preventDefault();
        document.querySelector(link.getAttribute('href')).focus();
      });
    }
    $('calculator').addEventListener('submit', (event) => event.preventDefault());
  }

  // Copies a text and says so where the results are announced.
  function copy(text) {
    if (!ready) return;
    const done = () => setText($('announce'), engine.text(language(), 'copied'));
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, () => {});
    }
  }

  // --- Opening: the form's start-up, then the settings of the address -----------------------

  // The languages of the page, by their codes, in the order of the language box.
  const languages = () => [...$('cbLangue').options].map((o, l) => engine.text(l, 'htmlLang'));

  // The address's parameters, with their names in any case; the first of a repeated one counts.
  function readAddress(search) {
    const params = new Map();
    for (const [name, value] of new URLSearchParams(search)) {
      const key = name.toLowerCase();
      if (!params.has(key)) params.set(key, value);
    }
    return {has: (name) => params.has(name.toLowerCase()),
            get: (name) => (params.has(name.toLowerCase()) ? params.get(name.toLowerCase()) : null)};
  }

  // The language the address names, else the browser's first among the page's, else English.
  function wantedLanguage(params, codes) {
    const asked = String(params.get('lang') ?? '').toLowerCase();
    if (codes.includes(asked)) return codes.indexOf(asked);
    for (const tag of navigator.languages || [navigator.language]) {
      const index = codes.indexOf(String(tag).slice(0, 2).toLowerCase());
      if (index >= 0) return index;
    }
    return codes.indexOf('en');
  }

  // Does what a user would: changes the element as the user's input does, then reports it. A text
  // is cut where the field stops the user's typing.
  function act(name, what, value = '') {
    const element = $(name);
    if (what === TOGGLED) element.checked = Number(value) !== 0;
    if (what === PICKED) element.selectedIndex = Number(value);
    if (what === EDITED && element.maxLength > 0) value = String(value).slice(0, element.maxLength);
    if (what === EDITED) element.value = value;
    if (what === MOVED) element.value = value;
    report(name, what, value);
  }

  // Replays the settings of the address through the actions a user would take.
  function restore(params) {
    const l = wantedLanguage(params, languages());
    if (l >= 0 && l !== language()) act('cbLangue', PICKED, l);
    // The type button shows each type in turn: pressed until the wanted one shows, or once round.
    const type = $('eType');
    const wanted = String(params.get('type') ?? '').toUpperCase();
    if (params.has('type') && type.textContent.toUpperCase() !== wanted) {
      const first = type.textContent;
      do {
        act('bChangerDeType', PRESSED);
      } while (type.textContent.toUpperCase() !== wanted && type.textContent !== first);
    }
    if (params.has('on')) {
      const on = new Set(params.get('on').toLowerCase().split('.'));
      for (const box of checkBoxes()) {
        const wantedOn = on.has(addressToken(box).toLowerCase());
        if (box.checked !== wantedOn) act(box.id, TOGGLED, wantedOn ? 1 : 0);
      }
    }
    for (const name of ['cbCABLAGE', 'cbVersion']) {
      if (params.has(name)) act(name, PICKED, params.get(name));
    }
    for (const name of NUMBER_FIELDS) {
      if (!params.has(name) || params.get(name) === $(name).value) continue;
      if ('spin' in $(name).dataset) {
        report(name, EDITED, params.get(name));
      } else {
        act(name, EDITED, params.get(name));
      }
      act(name, EDITING_ENDED);
    }
    if (params.has('sbProportion')) act('sbProportion', MOVED, params.get('sbProportion'));
    // The start date read last, then the text typed after it.
    if (params.has('start')) act('EDateDebut', EDITED, params.get('start'));
    if (params.has('EDateDebut')) act('EDateDebut', EDITED, params.get('EDateDebut'));
    startWritten = null;
    if (params.has('days')) act('forDays', EDITED, params.get('days'));
  }

  // Opening runs in three short tasks, so that none holds the page for long: the form's start-up;
  // its state shown, with the settings of the address (the first result); then the page's own
  // views, and the user's input made while it loaded; then the offline copy.
  function openForm(module) {
    performance.mark('k306-engine-loaded');
    engine = bindEngine(module);
    return JSON.parse(engine.open());
  }

  function showLimits() {
    for (const [name, [min, max]] of Object.entries(JSON.parse(engine.limits()))) {
      const input = $(name);
      if (!input || input.getAttribute('role') !== 'spinbutton') continue;
      setAttribute(input, 'aria-valuemin', min);
      setAttribute(input, 'aria-valuemax', max);
    }
  }

  function showFirstResult(state) {
    ready = true;
    show(state);
    showLimits();
    restore(readAddress(location.search));
    for (const [name, what, value] of early.splice(0)) act(name, what, value);
    startWritten = null;
    performance.mark('k306-first-result');
  }

  function finishOpening() {
    showDaysAnswer();
    keepAddress();
    $('TForm1').setAttribute('aria-busy', 'false');
    document.body.dataset.ready = 'true';
    offerUpdates();
  }

  // The engine could not be loaded: say so in the page's language; the results shown would
  // belong to nothing, so they go.
  function fail() {
    ready = false;
    const texts = JSON.parse($('alert').dataset.texts);
    const codes = Object.keys(texts);
    showMessage(texts[codes[wantedLanguage(readAddress(location.search), codes)] || 'en']);
    for (const name of ['eDuree', 'eDateFin']) setText($(name), '');
    for (const element of document.querySelectorAll('#TForm1 input, #TForm1 select, #TForm1 button')) {
      element.disabled = true;
    }
    $('TForm1').setAttribute('aria-busy', 'false');
    document.body.dataset.failed = 'true';
  }

  // --- The offline copy and its updates -----------------------------------------------------

  const HOUR = 3600 * 1000;

  // Registered once the first result is shown, so as not to slow it down. A new version, once
  // its service worker has stored every file, is offered; its button opens it. An open page looks
  // for one whenever it comes back into view, and every hour.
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
      const check = () => registration.update().catch(() => {});
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') check();
      });
      setInterval(check, HOUR);
    }, () => {});
  }

  // The results bar at the foot of a narrow screen grows with the font and the texts: the page
  // keeps its end, and a focused field, clear of the bar's whole height.
  if ('ResizeObserver' in window) {
    new ResizeObserver(([entry]) => {
      const height = Math.ceil(entry.borderBoxSize[0].blockSize);
      document.documentElement.style.setProperty('--bar-height', `${height}px`);
    }).observe($('results'));
  }

  // The user's input is heard from the start; what comes before the form answers is replayed.
  connect();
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
