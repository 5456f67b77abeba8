// Writes the page's HTML at build time: the template (web/page/index.html) filled with what the
// form shows right after its start-up, read from the built engine itself, so that the first paint
// already holds every text, list, box and result, and nothing moves when the engine takes over.
// Only the start date and the end date, which follow the clock, are left empty for the engine.
// Beside it, the web app manifest in each language of the language box (MANIFEST, the template,
// gives the rest), and in MANIFEST_LIST the names of the manifests written, one a line.
//   node prerender.js TEMPLATE SITE_DIR OUTPUT MANIFEST MANIFEST_LIST
'use strict';

const fs = require('fs');
const path = require('path');

const [template, site, output, manifest, manifestList] = process.argv.slice(2);
const createK306 = require(path.resolve(site, 'k306.js'));

const escape = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

createK306({wasmBinary: fs.readFileSync(path.join(site, 'k306.wasm'))}).then((engine) => {
  // Strings go over in allocated memory, as the page hands them.
  const call = (name, ...args) => {
    const pointers = [];
    const values = args.map((arg) => {
      if (typeof arg === 'number') return arg;
      const size = engine.lengthBytesUTF8(arg) + 1;
      const pointer = engine._malloc(size);
      engine.stringToUTF8(arg, pointer, size);
      pointers.push(pointer);
      return pointer;
    });
    const answer = engine[`_k306_${name}`](...values);
    pointers.forEach((pointer) => engine._free(pointer));
    if (!answer) throw new Error(`k306_${name} refused`);
    return engine.UTF8ToString(answer);
  };
  const shown = JSON.parse(call('open')).controls;
  shown.EDateDebut.text = '';
  shown.eDateFin.text = '';
  const language = shown.cbLangue.selection;
  // The languages, by their index in the language box, which lists every language of the engine.
  const languageIndexes = shown.cbLangue.items.map((_, l) => l);
  const text = (name, l = language) => call('text', l, name);
  const chosen = Number(shown.csPINePeriode.text);
  const periods = JSON.parse(call('periods'));
  const longest = Math.max(...periods.map(([, seconds]) => seconds), 1);
  const limits = JSON.parse(call('limits'));

  // What the page shows in each other language: the controls the form changes when that language
  // is picked (the dates left to the engine), the page's own texts, the chart's durations and the
  // days answer. The page applies one of them before its first paint (see firstPaint).
  const templateText = fs.readFileSync(template, 'utf8');
  const pageTexts = [...new Set([...templateText.matchAll(/data-text="(\w+)"/g)].map((m) => m[1]))];
  const PICKED = 'pick';  // the form's action of picking an item
  const languages = {};
  for (const l of languageIndexes) {
    if (l === language) continue;
    const controls = JSON.parse(call('event', 'cbLangue', PICKED, String(l))).controls;
    delete controls.EDateDebut;
    delete controls.eDateFin;
    languages[text('htmlLang', l)] = {
      index: l,
      controls,
      texts: Object.fromEntries(pageTexts.map((name) => [name, text(name, l)])),
      description: text('description', l),
      durations: JSON.parse(call('periods')).map(([, , duration]) => duration),
      days: JSON.parse(call('days', '')).answer,
    };
    call('event', 'cbLangue', PICKED, String(language));
  }

  const fill = {
    text: (name) => escape(text(name)),
    // A text in each language, by the language's code, for messages shown without the engine.
    texts: (name) => escape(JSON.stringify(Object.fromEntries(
        languageIndexes.map((l) => [text('htmlLang', l), text(name, l)])))),
    show: (name) => escape(shown[name].text),
    hint: (name) => escape(shown[name].hint),
    checked: (name) => (shown[name].checked ? ' checked' : ''),
    position: (name) => String(shown[name].position),
    min: (name) => String(limits[name][0]),
    max: (name) => String(limits[name][1]),
    days: () => escape(JSON.parse(call('days', '')).answer),
    // The codes of the languages, in the order of the language box, inside a script element.
    languageCodes: () => JSON.stringify(languageIndexes.map((l) => text('htmlLang', l)))
        .replace(/</g, '\\u003c'),
    // Inside a script element: nothing may close it.
    firstPaint: () => JSON.stringify(languages).replace(/</g, '\\u003c'),
    options: (name) => shown[name].items.map((item, i) =>
        `<option${i === shown[name].selection ? ' selected' : ''}>${escape(item)}</option>`).join(''),
    periods: () => periods.map(([period]) =>
        `<option value="${period}"${period === chosen ? ' selected' : ''}>${period}</option>`).join(''),
    quantities: () => JSON.parse(call('quantities')).map((name) =>
        `<label class="box"><input type="checkbox" id="${name}"${fill.checked(name)}>` +
        `<span>${escape(shown[name].text)}</span></label>`).join(''),
    chart: () => periods.map(([period, seconds, duration]) => {
      const current = period === chosen ? ' class="chosen" aria-current="true"' : '';
      const width = (100 * seconds / longest).toFixed(2);
      return `<tr data-period="${period}" data-seconds="${seconds}"${current}>` +
             `<th scope="row">${period} s</th><td class="duration">` +
             `<span class="text">${escape(duration)}</span><span class="bar" aria-hidden="true">` +
             `<span style="width:${width}%"></span></span></td></tr>`;
    }).join(''),
  };

  const html = templateText.replace(/\{\{(\w+)(?::(\w+))?\}\}/g,
      (marker, kind, name) => {
        if (!(kind in fill)) throw new Error(`unknown marker ${marker}`);
        return fill[kind](name);
      });
  fs.writeFileSync(output, html);

  const app = JSON.parse(fs.readFileSync(manifest, 'utf8'));
  const written = [];
  for (const l of languageIndexes) {
    const code = text('htmlLang', l);
    const translated = {...app, lang: code, description: text('description', l)};
    const name = `manifest-${code}.webmanifest`;
    fs.writeFileSync(path.join(site, name), `${JSON.stringify(translated, null, 2)}\n`);
    written.push(name);
  }
  fs.writeFileSync(manifestList, written.map((name) => `${name}\n`).join(''));
}).catch((error) => {
  console.error(`prerender.js: ${error.stack || error}`);
  process.exit(1);
});
