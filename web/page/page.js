// The page of calcul K306: the window's handlers over the page's elements. Every figure and text
// shown comes from the engine (k306.js and k306.wasm, the same C++ as the window); this script
// only reads the inputs, calls the engine and writes the results, as the window's handlers do.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const SVG = 'http://www.w3.org/2000/svg';
  const ACCEPTED = 2;
  const REJECTED = 1;

  let engine;  // the engine's functions, once loaded

  // The calculator's state, as the window keeps it in its controls' tags.
  const state = {
    typeToggle: 1,       // tag of eType: 0 K306, 1 K304
    memoryBlocks: 0,     // tag of the window
    freeBlocks: 0,       // tag of sbProportion
    valuesPerRecord: 0,  // tag of csPINePeriode
    languageApplied: -2, // tag of cbLangue
    DateDebut: 0,        // seconds from 1970-01-01 00:00 local time
  };

  function bindEngine(module) {
    const f = (name, result, args) => module.cwrap('k306_' + name, result, args);
    const s = 'string';
    const n = 'number';
    return {
      text: f('text', s, [n, s]),
      wiringItem: f('wiring_item', s, [n, n]),
      firmwareItem: f('firmware_item', s, [n, n]),
      languageItem: f('language_item', s, [n]),
      quantityCount: f('quantity_count', n, []),
      quantityCaption: f('quantity_caption', s, [n]),
      typeName: f('type_name', s, [n]),
      typeTransients: f('type_transients', s, [n]),
      typeScreens: f('type_screens', s, [n]),
      alarms: f('alarms', s, []),
      typeBlocks: f('type_blocks', n, [n]),
      valuesPerRecord: f('values_per_record', n, [n, n, n, n, n, n, n, n, n]),
      periodCount: f('period_count', n, []),
      period: f('period', n, [n]),
      snapPeriod: f('snap_period', n, [n]),
      freeBlocks: f('free_blocks', n, [n, n]),
      recordingSeconds: f('recording_seconds', n, [n, n, n]),
      durationText: f('duration_text', s, [n, n]),
      endText: f('end_text', s, [n, n, n]),
      readInteger: f('read_integer', n, [s]),
      boundAfterMove: f('bound_after_move', n, [n, n, n]),
      readStart: f('read_start', n, [s, n, n]),
      startValue: f('start_value', n, []),
      defaultStartText: f('default_start_text', s, []),
      todayText: f('today_text', s, [n, n, n, n, n, n, n]),
      periodForDays: f('period_for_days', n, [n, n, n]),
      daysAnswer: f('days_answer', s, [n, n, n, n]),
    };
  }

  // Writes a text only when it differs, as the window's controls do.
  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // Writes an attribute only when it differs: an unchanged chart costs no style work.
  function setAttribute(element, name, value) {
    const text = String(value);
    if (element.getAttribute(name) !== text) element.setAttribute(name, text);
  }

  const language = () => $('cbLangue').selectedIndex;

  // Reads a spin field as the window's spin edit does: the integer its text holds, unclamped; an
  // unreadable text is replaced by the minimum, which is then the value.
  function readSpin(input) {
    const value = engine.readInteger(input.value);
    if (!Number.isNaN(value)) return value;
    input.value = input.min;
    return Number(input.min);
  }

  // --- Building the page from the engine's lists ---------------------------------------------

  function createQuantityBoxes() {
    const holder = $('quantityBoxes');
    for (let q = 0; q < engine.quantityCount(); ++q) {
      const caption = engine.quantityCaption(q);
      const label = document.createElement('label');
      label.className = 'box';
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.id = 'cb' + caption;
      box.dataset.quantity = q;
      box.addEventListener('click', CalculTaille);
      label.append(box, ' ' + caption);
      holder.append(label);
    }
    $('cbFrequence').checked = true;
  }

  function fillSelect(select, count, textOf) {
    for (let i = 0; i < count; ++i) select.append(new Option(textOf(i)));
  }

  function createChart() {
    const chart = $('chartPeriods');
    for (let i = 0; i < engine.periodCount(); ++i) {
      const period = engine.period(i);
      const row = document.createElementNS(SVG, 'g');
      row.dataset.period = period;
      row.setAttribute('transform', `translate(0 ${4 + i * 28})`);
      const label = document.createElementNS(SVG, 'text');
      label.setAttribute('x', 36);
      label.setAttribute('y', 16);
      label.setAttribute('class', 'period');
      label.textContent = `${period} s`;
      const bar = document.createElementNS(SVG, 'rect');
      bar.setAttribute('x', 42);
      bar.setAttribute('y', 3);
      bar.setAttribute('height', 18);
      bar.setAttribute('rx', 2);
      const value = document.createElementNS(SVG, 'text');
      value.setAttribute('y', 16);
      value.setAttribute('class', 'duration');
      row.append(label, bar, value);
      chart.append(row);
    }
  }

  // --- The window's handlers -----------------------------------------------------------------

  function cbLangueChange() {
    const l = language();
    if (l !== state.languageApplied) {
      state.languageApplied = l;
      for (const name of ['lProportion', 'lDuree', 'lDateDebut', 'lDateFin', 'bChangerDeType',
                          'lPeriode', 'lTrans', 'lEcrans', 'lAlarmes', 'lDateDebutFormat',
                          'lMonitor', 'bAujourdhuit']) {
        setText($(name), engine.text(l, name));
      }
      setText($('cbHarm1OddOnlyText'), engine.text(l, 'cbHarm1OddOnly'));
      setText($('cbHarm2OddOnlyText'), engine.text(l, 'cbHarm2OddOnly'));
      $('lProportion').title = engine.text(l, 'lProportionHint');
      for (const element of document.querySelectorAll('[data-text]')) {
        setText(element, engine.text(l, element.dataset.text));
      }
      document.documentElement.lang = engine.text(l, 'htmlLang');
      document.title = engine.text(l, 'title');
      const wiring = $('cbCABLAGE').options;
      for (let i = 0; i < wiring.length; ++i) wiring[i].text = engine.wiringItem(i, l);
      const firmware = $('cbVersion').options;
      for (let i = 0; i < firmware.length; ++i) firmware[i].text = engine.firmwareItem(i, l);
    }
    CalculDuree();
  }

  // Values per record from the wiring, the firmware, the ticked quantities and the harmonic
  // groups.
  function CalculTaille() {
    let quantities = 0;
    for (const box of document.querySelectorAll('#quantityBoxes input')) {
      if (box.checked) quantities |= 1 << Number(box.dataset.quantity);
    }
    const flags = (n) => ($(`cbHarm${n}`).checked ? 1 : 0) | ($(`cbHarm${n}OddOnly`).checked ? 2 : 0);
    state.valuesPerRecord = engine.valuesPerRecord(
        $('cbCABLAGE').selectedIndex, $('cbVersion').selectedIndex, quantities,
        flags(1), readSpin($('csPINeHarm1low')), readSpin($('csPINeHarm1high')),
        flags(2), readSpin($('csPINeHarm2low')), readSpin($('csPINeHarm2high')));
    sbProportionChange();
  }

  // A harmonic bound moved: when it crosses the other bound of its group it yields.
  function harmonicBoundChange(group, movedIsLow) {
    const moved = $(`csPINeHarm${group}${movedIsLow ? 'low' : 'high'}`);
    const other = $(`csPINeHarm${group}${movedIsLow ? 'high' : 'low'}`);
    const value = readSpin(moved);
    const kept = engine.boundAfterMove(value, readSpin(other), movedIsLow ? 1 : 0);
    if (kept !== value) moved.value = String(kept);
    CalculTaille();
  }

  // Leaving a bound field that holds a value outside its range writes the nearest bound back.
  function harmonicBoundLeft(group, movedIsLow) {
    const input = $(`csPINeHarm${group}${movedIsLow ? 'low' : 'high'}`);
    const value = readSpin(input);
    const clamped = Math.min(Math.max(value, Number(input.min)), Number(input.max));
    if (String(clamped) !== input.value) {
      input.value = String(clamped);
      harmonicBoundChange(group, movedIsLow);
    }
  }

  function csPINePeriodeChange() {
    const select = $('csPINePeriode');
    const snapped = engine.snapPeriod(Number(select.value));
    if (String(snapped) !== select.value) select.value = String(snapped);
    sbProportionChange();
  }

  function bChangerDeTypeClick() {
    state.typeToggle = state.typeToggle !== 0 ? 0 : 1;
    setText($('eType'), engine.typeName(state.typeToggle));
    setText($('eNbTrans'), engine.typeTransients(state.typeToggle));
    setText($('eNbEcrans'), engine.typeScreens(state.typeToggle));
    state.memoryBlocks = engine.typeBlocks(state.typeToggle);
    sbProportionChange();
  }

  function sbProportionChange() {
    const slider = $('sbProportion');
    const used = Number(slider.value);
    state.freeBlocks = engine.freeBlocks(state.memoryBlocks, used);
    $('pbProportion').value = used;
    setText($('sbProportionValue'), `${used} %`);
    setAttribute(slider, 'aria-valuetext', `${used} %`);
    CalculDuree();
  }

  // Writes a start text; a different text runs the field's change handler, as in the window.
  function writeStartText(text) {
    const field = $('EDateDebut');
    if (field.value === text) return;
    field.value = text;
    EDateDebutChange();
  }

  function EDateDebutChange() {
    const outcome =
        engine.readStart($('EDateDebut').value, language(), new Date().getFullYear());
    if (outcome === ACCEPTED) {
      state.DateDebut = engine.startValue();
      CalculDuree();
    } else if (outcome === REJECTED) {
      writeStartText(engine.defaultStartText());
    }
  }

  function bAujourdhuitClick() {
    const now = new Date();
    const text = engine.todayText(now.getFullYear(), now.getMonth() + 1, now.getDate(),
                                  now.getHours(), now.getMinutes(), now.getSeconds(), language());
    if (text) writeStartText(text);
  }

  function CalculDuree() {
    const l = language();
    const period = Number($('csPINePeriode').value);
    const seconds = engine.recordingSeconds(state.freeBlocks, state.valuesPerRecord, period);
    const duration = engine.durationText(seconds, l);
    if (duration) setText($('eDuree'), duration);
    setText($('eDateFin'), engine.endText(state.DateDebut, seconds, l));
    drawChart(period, l);
    answerForDays();
  }

  // --- More than the window ------------------------------------------------------------------

  // One bar per allowed period, its length growing with the logarithm of the duration so that
  // 1 s and 900 s both stay readable.
  function drawChart(chosen, l) {
    const rows = $('chartPeriods').children;
    const seconds = Array.from(rows, (row) => engine.recordingSeconds(
        state.freeBlocks, state.valuesPerRecord, Number(row.dataset.period)));
    const longest = Math.log1p(Math.max(...seconds, 1));
    const summary = [];
    for (let i = 0; i < rows.length; ++i) {
      const row = rows[i];
      const text = engine.durationText(seconds[i], l);
      const width = Math.round(150 * Math.log1p(seconds[i]) / longest);
      setAttribute(row, 'data-seconds', seconds[i]);
      setAttribute(row, 'class', Number(row.dataset.period) === chosen ? 'chosen' : '');
      setAttribute(row.children[1], 'width', width);
      setAttribute(row.children[2], 'x', 46 + width);
      setText(row.children[2], text);
      summary.push(`${row.dataset.period} s: ${text}`);
    }
    setAttribute($('chartPeriods'), 'aria-label', summary.join('; '));
  }

  function answerForDays() {
    const output = $('periodForDays');
    const days = engine.readInteger($('forDays').value);
    if (Number.isNaN(days)) {
      output.dataset.period = '';
      setText(output, '');
      return;
    }
    const period = engine.periodForDays(state.freeBlocks, state.valuesPerRecord, days);
    output.dataset.period = period ? String(period) : '';
    setText(output, engine.daysAnswer(state.freeBlocks, state.valuesPerRecord, days, language()));
  }

  // --- Start-up, as the window's ----------------------------------------------------------------

  function connect() {
    $('cbLangue').addEventListener('change', cbLangueChange);
    $('cbCABLAGE').addEventListener('change', CalculTaille);
    $('cbVersion').addEventListener('change', CalculTaille);
    for (const id of ['cbHarm1', 'cbHarm2', 'cbHarm1OddOnly', 'cbHarm2OddOnly']) {
      $(id).addEventListener('click', CalculTaille);
    }
    for (const group of [1, 2]) {
      for (const [side, isLow] of [['low', true], ['high', false]]) {
        const input = $(`csPINeHarm${group}${side}`);
        input.addEventListener('input', () => harmonicBoundChange(group, isLow));
        input.addEventListener('change', () => harmonicBoundLeft(group, isLow));
      }
    }
    $('csPINePeriode').addEventListener('change', csPINePeriodeChange);
    $('sbProportion').addEventListener('input', sbProportionChange);
    $('bChangerDeType').addEventListener('click', bChangerDeTypeClick);
    $('EDateDebut').addEventListener('input', EDateDebutChange);
    $('bAujourdhuit').addEventListener('click', bAujourdhuitClick);
    $('forDays').addEventListener('input', answerForDays);
    $('calculator').addEventListener('submit', (event) => event.preventDefault());
  }

  function start(module) {
    performance.mark('k306-engine-loaded');
    engine = bindEngine(module);
    createQuantityBoxes();
    fillSelect($('cbLangue'), 3, engine.languageItem);
    fillSelect($('cbCABLAGE'), 4, (i) => engine.wiringItem(i, 1));
    fillSelect($('cbVersion'), 2, (i) => engine.firmwareItem(i, 1));
    fillSelect($('csPINePeriode'), engine.periodCount(), (i) => String(engine.period(i)));
    setText($('eNbAlarmes'), engine.alarms());
    createChart();
    connect();

    // The window's start-up: English, three-phase 4 wire, versions 1.5 and later, the record
    // size, the layout's start text, the free memory, the first type, then the start now.
    $('cbLangue').selectedIndex = 1;
    $('cbCABLAGE').selectedIndex = 3;
    cbLangueChange();
    $('cbVersion').selectedIndex = 1;
    CalculTaille();
    EDateDebutChange();
    sbProportionChange();
    state.typeToggle = 1;
    bChangerDeTypeClick();
    bAujourdhuitClick();

    $('TForm1').setAttribute('aria-busy', 'false');
    document.body.dataset.ready = 'true';
    performance.mark('k306-first-result');

    // Kept for offline use once the first result is shown, so as not to slow it down.
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');
  }

  createK306().then(start);
})();
