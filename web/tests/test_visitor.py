#!/usr/bin/python3
"""Browser tests of what any visitor may bring to the page: hand-made and hostile addresses, texts
of any length, the days-needed field, a screen reader's view, every screen size. Run by
test_page.py's main with the other page tests; every figure is held against k306-capacity.
"""

import json
import random
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys

from test_page import (ROOT, SITE, browser, capacity, Page, served, start_browser, start_server,
                       wait_for_service_worker)
from test_use import emulate, uncaught

WIRING = ["single", "two", "three3", "three4"]
FIRMWARE = ["1.4", "1.5"]

# Everything the page shows of the settings, and what the address says beside the start field.
SHOWN = """
    const $ = (id) => document.getElementById(id);
    const form = $('TForm1');
    const boxes = {};
    for (const e of form.querySelectorAll('input[type=checkbox]')) boxes[e.id] = e.checked;
    const fields = {};
    for (const e of form.querySelectorAll('input:not([type=checkbox]), select')) fields[e.id] = e.value;
    const start = new URLSearchParams(location.search).get('start');
    return {boxes, fields, type: $('eType').textContent, lang: document.documentElement.lang,
            wiring: $('cbCABLAGE').selectedIndex, firmware: $('cbVersion').selectedIndex,
            proportion: $('sbProportionValue').textContent, position: $('sbProportion').value,
            heldStart: start, duration: $('eDuree').textContent, end: $('eDateFin').textContent,
            pwned: window.pwned === true, failed: document.body.dataset.failed === 'true'};"""


def arguments_for(shown):
    """k306-capacity's options for the settings the page shows, and the start it computes from."""
    f, boxes = shown["fields"], shown["boxes"]
    quantities = [name[2:] for name, on in boxes.items()
                  if on and not name.startswith("cbHarm")]
    arguments = ["--type", shown["type"], "--used", shown["position"],
                 "--record", ",".join(quantities), "--period", f["csPINePeriode"],
                 "--lang", shown["lang"]]
    if shown["wiring"] >= 0:
        arguments += ["--wiring", WIRING[shown["wiring"]]]
    else:
        arguments += ["--wiring", "none"]
    arguments += ["--firmware", FIRMWARE[shown["firmware"]] if shown["firmware"] >= 0 else "none"]
    for group in ("1", "2"):
        if boxes[f"cbHarm{group}"]:
            odd = ":odd" if boxes[f"cbHarm{group}OddOnly"] else ""
            arguments += [f"--harm{group}",
                          f"{f[f'csPINeHarm{group}low']}:{f[f'csPINeHarm{group}high']}{odd}"]
    start = shown["heldStart"] or f["EDateDebut"]
    return arguments + ["--start", start]


def hostile_links(count, seed=306):
    """`count` addresses a visitor might be handed: empty, huge, negative, fractional,
    non-numeric, unicode, repeated and unknown parameters, script payloads, a 100 KB query."""
    rng = random.Random(seed)
    names = ["lang", "type", "on", "cbCABLAGE", "cbVersion", "csPINeHarm1low", "csPINeHarm1high",
             "csPINeHarm2low", "csPINeHarm2high", "csPINePeriode", "sbProportion", "EDateDebut",
             "start", "days", "unknown", "__proto__", "constructor"]
    values = ["", "-1", "-2147483649", "2.5", "1e30", "0x10", "$FF", "abc", "NaN", "Infinity",
              "4", "50", "51", "100", "101", "99999999999999999999", " 7", "7 ", "\u0667",
              "\u00e9\u00e8\U0001F600", "FR", "de", "K304", "k304", "x" * 70000, "9" * 5000,
              "<script>window.pwned=true</script>", "\"><img src=x onerror=\"window.pwned=true\">",
              "javascript:window.pwned=true", "12/31/05 23:59:59", "31/12/05 23:59:5",
              "URMS.ARMS.w.pf", "Harm1.Harm1OddOnly", "..", "%00", "\u202e", "0", "1", "900"]
    links = ["", "?", "?&&&", "?=1", "?" + "a" * 100000, "?EDateDebut=" + "7" * 70000,
             "?sbProportion=2.5", "?cbCABLAGE=abc", "?cbVersion=abc", "?EDateDebut=abc",
             "?LANG=FR&TYPE=k304", "?lang=de&lang=fr", "?cbcablage=0x10&CBVERSION=0"]
    while len(links) < count:
        params = []
        for _ in range(rng.randint(1, 8)):
            name = rng.choice(names)
            if rng.random() < 0.2:
                name = name.upper() if rng.random() < 0.5 else name.lower()
            params.append((name, rng.choice(values)))
        links.append("?" + urllib.parse.urlencode(params))
    return links[:count]


class HostileLinksTest(unittest.TestCase):
    """Whatever address opens the page, every control shows what the form holds: the figures are
    those k306-capacity computes for the settings on screen, nothing runs, nothing fails."""

    def test_two_hundred_hostile_links(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            for number, link in enumerate(hostile_links(200)):
                with self.subTest(link=f"#{number} {link[:120]}"):
                    driver.get(url + link)
                    page.wait_ready()
                    shown = page.js(SHOWN)
                    self.assertFalse(shown["pwned"], "a script of the address ran")
                    self.assertFalse(shown["failed"])
                    self.assertEqual(page.console_errors(), [])
                    # The slider and its percentage say the same.
                    self.assertEqual(shown["proportion"], f"{shown['position']} %")
                    status, lines, error = capacity(*arguments_for(shown))
                    self.assertEqual(status, 0, error)
                    expected = dict(line.split(": ", 1) for line in lines)
                    self.assertEqual((shown["duration"], shown["end"]),
                                     (expected["duration"], expected["end"]))

    def test_named_settings_show_what_the_form_took(self):
        """The faults seen in hand-edited addresses, each shown as the form holds it."""
        with served() as url, browser() as driver:
            page = Page(driver, url)
            cases = [  # (query, {element: (property, value)})
                ("?sbProportion=2.5", {"sbProportion": "0", "sbProportionValue": "0 %"}),
                ("?sbProportion=1e30", {"sbProportion": "0"}),
                ("?sbProportion=7", {"sbProportion": "7", "sbProportionValue": "7 %"}),
                ("?cbCABLAGE=abc", {"cbCABLAGE.index": 3}),
                ("?cbCABLAGE=-1", {"cbCABLAGE.index": 3}),
                ("?cbCABLAGE=4", {"cbCABLAGE.index": 3}),
                ("?cbCABLAGE=0x1", {"cbCABLAGE.index": 1}),
                ("?cbVersion=abc", {"cbVersion.index": 1}),
                ("?LANG=FR", {"lang": "fr"}),
                ("?Lang=De&type=k304", {"lang": "de", "eType": "K304"}),
                ("?on=urms.ARMS", {"cbURMS": True, "cbARMS": True, "cbFrequence": False}),
            ]
            for query, wanted in cases:
                with self.subTest(query=query):
                    driver.get(url + query)
                    page.wait_ready()
                    for name, value in wanted.items():
                        if name == "lang":
                            shown = page.js("return document.documentElement.lang")
                        elif name.endswith(".index"):
                            shown = page.js("return document.getElementById(arguments[0])"
                                            ".selectedIndex", name[:-6])
                        elif name.startswith("cb") and isinstance(value, bool):
                            shown = page.element(name).is_selected()
                        elif name in ("eType", "sbProportionValue"):
                            shown = page.text(name)
                        else:
                            shown = page.value(name)
                        self.assertEqual(shown, value, name)
                    status, lines, error = capacity(*arguments_for(page.js(SHOWN)))
                    self.assertEqual(status, 0, error)
                    self.assertEqual(page.text("eDuree"), dict(
                        line.split(": ", 1) for line in lines)["duration"])

    def test_a_link_replays_a_half_typed_start_date(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            page.open()
            page.type("EDateDebut", "12/31/05 23:59:59")
            page.element("EDateDebut").send_keys(Keys.BACKSPACE)
            self.assertEqual(page.value("EDateDebut"), "12/31/05 23:59:5")
            shared = (page.text("eDuree"), page.text("eDateFin"))
            self.assertEqual(shared[1], "01/13/06 03:14:03")
            page.js("return new Promise((resolve) => setTimeout(resolve, 50))")
            link = driver.current_url
            driver.get("about:blank")
            driver.get(link)
            page.wait_ready()
            self.assertEqual(page.value("EDateDebut"), "12/31/05 23:59:5")
            self.assertEqual((page.text("eDuree"), page.text("eDateFin")), shared)


class HugeTextTest(unittest.TestCase):
    """Texts of a megabyte reach every export, and come through the start field and an address,
    without stopping the page: it computes afterwards as before."""

    def test_megabyte_texts(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            page.open()
            # An address of a megabyte: past what the test server reads in a request line, so
            # it is opened from the offline copy, as a returning visitor would open it.
            wait_for_service_worker(page)
            driver.get(url + "?EDateDebut=" + "7" * 1000000)
            page.wait_ready()
            # Cut where the field stops typing, the text is read and rejected: the default shows.
            self.assertEqual(page.value("EDateDebut"), "01/01/05 00:00:00")
            self.assertEqual(page.console_errors(), [])
            page.open()
            # The exports of a second engine, with a megabyte of text each, before and after
            # the form is open: before, each refuses (a null answer); after, each answers.
            answers = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                createK306({printErr: () => {}}).then((m) => {
                  const text = (s) => {
                    const size = m.lengthBytesUTF8(s) + 1;
                    const pointer = m._malloc(size);
                    m.stringToUTF8(s, pointer, size);
                    return pointer;
                  };
                  const big = text('\u00e9'.repeat(500000));
                  const read = (p) => (p ? m.UTF8ToString(p) : null);
                  const calls = () => [read(m._k306_event(big, text('edit'), big)),
                                       read(m._k306_event(text('EDateDebut'), text('edit'), big)),
                                       read(m._k306_text(1, big)), read(m._k306_days(big)),
                                       read(m._k306_periods()), read(m._k306_start())];
                  const before = calls();
                  read(m._k306_open());
                  const after = calls();
                  const again = read(m._k306_open());
                  done({before, after, again});
                }, (e) => done(String(e)));""")
            self.assertEqual(answers["before"], [None] * 6)
            self.assertIsNone(answers["again"], "the form opened twice")
            event, named, text, days, periods, start = answers["after"]
            self.assertEqual(json.loads(event)["errors"], [])
            self.assertIn("EDateDebut", json.loads(named)["controls"])
            self.assertEqual(text, "")
            self.assertEqual(json.loads(days)["answer"], "A whole number of days from 1 to 36500.")
            self.assertEqual(len(json.loads(periods)), 8)
            self.assertRegex(start, r"^\d\d/\d\d/\d\d \d\d:\d\d:\d\d$")
            # Pasted into the start field: the field keeps what fits, the form reads it.
            page.js("""
                const field = document.getElementById('EDateDebut');
                field.focus();
                document.execCommand('insertText', false, '1'.repeat(1000000));""")
            self.assertLessEqual(len(page.value("EDateDebut")), 40)
            page.type("EDateDebut", "01/01/05 00:00:00")
            page.click("cbURMS")
            self.assertEqual(page.text("eDuree"), "3Days+00:48:07")
            self.assertEqual(page.text("eDateFin"), "01/04/05 00:48:07")
            self.assertEqual(uncaught(driver), [])
            self.assertEqual(page.console_errors(), [])


class DaysAnswerTest(unittest.TestCase):
    """Every text in the days field has an answer: the range or a period."""

    def test_every_input_answered(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            page.open()
            out_of_range = "A whole number of days from 1 to 36500."
            cases = [("1.5", out_of_range), ("1e3", out_of_range), ("2147483648", out_of_range),
                     ("0", out_of_range), ("-3", out_of_range), ("36501", out_of_range),
                     ("1", "The shortest period lasting 1 day: 1 s (12Days+03:14:04)."),
                     ("13", "The shortest period lasting 13 days: 5 s (60Days+16:10:20).")]
            for typed, answer in cases:
                with self.subTest(typed=typed):
                    page.type("forDays", typed)
                    self.assertEqual(page.text("periodForDays"), answer)
            page.type("forDays", "")
            page.element("forDays").send_keys(Keys.BACKSPACE)
            self.assertEqual(page.text("periodForDays"), out_of_range)
            for language, words in ((0, "1 jour :"), (2, "1 Tag reicht")):
                page.choose("cbLangue", language)
                page.type("forDays", "1")
                self.assertIn(words, page.text("periodForDays"))
            # The answer's period, set by its button.
            page.choose("cbLangue", 1)
            page.type("forDays", "13")
            page.click("usePeriod")
            self.assertEqual(page.value("csPINePeriode"), "5")
            self.assertEqual(page.text("eDuree"), "60Days+16:10:20")


def start_slow_engine_server():
    """The page served as web/serve.py serves it, the engine's module six seconds late, as on a
    slow link; returns the server and its address."""
    sys.path.insert(0, str(ROOT / "web"))
    import serve  # noqa: E402  (web/serve.py)

    base = serve.handler_for(serve.Files(SITE), "no-cache")

    class SlowEngine(base):
        def do_GET(self):
            if self.path.startswith("/k306.wasm"):
                time.sleep(6)
            super().do_GET()

    server = serve.Server(("127.0.0.1", 0), SlowEngine)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


class EarlyInputTest(unittest.TestCase):
    """Input made while the engine is still on its way is not lost: it is replayed once the form
    answers, after the settings of the address."""

    def test_ticks_before_the_engine(self):
        server, url = start_slow_engine_server()
        driver = start_browser()
        try:
            page = Page(driver, url)
            driver.get(url + "?lang=en&EDateDebut=01/01/05%2000:00:00")
            self.assertNotEqual(page.js("return document.body.dataset.ready"), "true")
            page.element("cbURMS").click()
            page.element("cbHarm1").click()
            self.assertNotEqual(page.js("return document.body.dataset.ready"), "true",
                                "the engine came before the input: no early input was tested")
            page.wait_ready()
            self.assertTrue(page.element("cbURMS").is_selected())
            self.assertTrue(page.element("cbHarm1").is_selected())
            expected = dict(line.split(": ", 1) for line in capacity(
                "--record", "Frequence,URMS", "--harm1", "0:50", "--start",
                "01/01/05 00:00:00")[1])
            self.assertEqual((page.text("eDuree"), page.text("eDateFin")),
                             (expected["duration"], expected["end"]))
        finally:
            driver.quit()
            server.shutdown()
            server.server_close()


class FirstPaintTest(unittest.TestCase):
    """What is drawn before the engine has answered is already in the visitor's language: with
    the engine kept from loading, the page as written shows the texts of the browser's language,
    or of the address's."""

    def test_before_the_engine_in_each_language(self):
        server, url = start_server()
        try:
            cases = [("fr-FR,fr", "", "fr", "Durée", "Langue", "12Jours +03:14:04"),
                     ("de-DE,de", "", "de", "Dauer", "Sprache", "12Tages+03:14:04"),
                     ("en-US,en", "", "en", "service life", "Language", "12Days+03:14:04"),
                     ("en-US,en", "?LANG=De", "de", "Dauer", "Sprache", "12Tages+03:14:04"),
                     ("de-DE,de", "?lang=fr", "fr", "Durée", "Langue", "12Jours +03:14:04")]
            for languages, query, code, duration_label, language_label, duration in cases:
                with self.subTest(languages=languages, query=query):
                    driver = start_browser(languages=languages)
                    try:
                        driver.execute_cdp_cmd("Network.enable", {})
                        driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*k306.js"]})
                        driver.get(url + query)
                        page = Page(driver, url)
                        shown = page.js("""
                            const $ = (id) => document.getElementById(id);
                            return [document.documentElement.lang, $('lDuree').textContent,
                                    document.querySelector('label[for=cbLangue]').textContent,
                                    $('eDuree').textContent || $('chartPeriods').tBodies[0]
                                        .rows[0].cells[1].textContent,
                                    $('cbLangue').selectedIndex,
                                    document.querySelector('meta[name=description]').content];""")
                        self.assertEqual(shown[:3], [code, duration_label, language_label])
                        self.assertEqual(shown[3], duration)
                        self.assertEqual(shown[4], ["fr", "en", "de"].index(code))
                        self.assertIn("K306", shown[5])
                    finally:
                        driver.quit()
        finally:
            server.terminate()
            server.wait()


AXE = ROOT / "web" / "node_modules" / "axe-core" / "axe.min.js"


def accessible_nodes(driver):
    """The page's accessibility tree as Chromium gives it to assistive technology (CDP)."""
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    shown = []
    for node in nodes:
        if node.get("ignored"):
            continue
        properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
        shown.append({"role": node.get("role", {}).get("value"),
                      "name": node.get("name", {}).get("value", ""),
                      "value": node.get("value", {}).get("value"),
                      "properties": properties, "dom": node.get("backendDOMNodeId")})
    return shown


class AccessibilityTest(unittest.TestCase):
    """What a screen reader is given, in each language: names unique, ranges stated, one
    announcement per change with labelled results, a reset start date said as such; axe-core
    finds no violation."""

    CONTROL_ROLES = {"checkbox", "spinbutton", "textbox", "combobox", "slider", "button",
                     "group", "region", "status"}

    def test_each_language(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            texts = {"fr": ("Durée", "date de fin", "Date de début remise à 01/01/05 00:00:00."),
                     "en": ("service life", "end date", "Start date reset to 01/01/05 00:00:00."),
                     "de": ("Dauer", "Stopp-Datum",
                            "Start-Datum zurückgesetzt auf 01/01/05 00:00:00.")}
            for code, (duration, end, reset) in texts.items():
                with self.subTest(language=code):
                    driver.get(f"{url}?lang={code}")
                    page.wait_ready()
                    nodes = accessible_nodes(driver)
                    named = [(n["role"], n["name"]) for n in nodes
                             if n["role"] in self.CONTROL_ROLES and n["name"]]
                    repeated = sorted({n for n in named if named.count(n) > 1})
                    self.assertEqual(repeated, [], "names read twice")
                    unnamed = [n["role"] for n in nodes
                               if n["role"] in self.CONTROL_ROLES - {"group", "region", "status"}
                               and not n["name"]]
                    self.assertEqual(unnamed, [])
                    ranks = [n for n in nodes if n["role"] == "spinbutton"]
                    self.assertEqual(len(ranks), 4)
                    for rank in ranks:
                        self.assertEqual((rank["properties"].get("valuemin"),
                                          rank["properties"].get("valuemax")), (0, 50), rank)
                    # The slider's value text (this Chromium's tree reports the number alone
                    # for a native range, so the attribute the page writes is read).
                    self.assertEqual(page.element("sbProportion").get_attribute("aria-valuetext"),
                                     "0 %")
                    # One change, one announcement: the labelled results.
                    page.click("cbURMS")
                    page.js("return new Promise((resolve) => setTimeout(resolve, 50))")
                    said = page.text("announce")
                    self.assertEqual(said, f"{duration} {page.text('eDuree')}, "
                                           f"{end} {page.text('eDateFin')}")
                    # Nothing else speaks up: the one live region in view is that one.
                    self.assertEqual(page.js("""
                        return Array.from(document.querySelectorAll(
                            '[aria-live], [role=status], [role=alert], output'))
                          .filter((e) => e.getClientRects().length > 0 && (e.ariaLive ||
                                   e.getAttribute('role') || '').match(/polite|assertive|status|alert/))
                          .map((e) => e.id);"""), ["announce"])
                    # A start date the form rejects is put back, and said so.
                    page.type("EDateDebut", "99/99/99 99:99:99")
                    page.js("return new Promise((resolve) => setTimeout(resolve, 50))")
                    self.assertEqual(page.value("EDateDebut"), "01/01/05 00:00:00")
                    self.assertTrue(page.text("announce").startswith(reset), page.text("announce"))
                    self.assertEqual(page.element("updateReady").get_attribute("role"), "status")
                    if AXE.exists():
                        page.js(AXE.read_text(encoding="utf-8"))
                        violations = driver.execute_async_script("""
                            const done = arguments[arguments.length - 1];
                            axe.run(document).then((r) => done(r.violations.map(
                                (v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`)));""")
                        self.assertEqual(violations, [])
            self.assertTrue(AXE.exists(), f"{AXE} is missing: npm ci in web/ installs it")


class ComfortsTest(unittest.TestCase):
    """What visitors expect of a page: the wheel scrolls, targets are big enough to touch, a dark
    scheme, bars that stay in forced colours, copy buttons, skip links."""

    def setUp(self):
        self.server, url = start_server()
        self.driver = start_browser(1280, 700)
        self.page = Page(self.driver, url)
        self.page.open()

    def tearDown(self):
        self.driver.quit()
        self.server.terminate()
        self.server.wait()

    def test_wheel_over_a_focused_number_field_scrolls_the_page(self):
        page = self.page
        for name in ("csPINeHarm1low", "forDays"):
            with self.subTest(field=name):
                page.type(name, "7")
                before = page.js("return [scrollY, document.getElementById('side').scrollTop]")
                ActionChains(self.driver).scroll_from_origin(
                    ScrollOrigin.from_element(page.element(name)), 0, 150).perform()
                page.js("return new Promise((resolve) => setTimeout(resolve, 300))")
                self.assertEqual(page.value(name), "7")
                self.assertNotEqual(
                    page.js("return [scrollY, document.getElementById('side').scrollTop]"),
                    before)

    def test_touch_targets_of_24_pixels(self):
        small = self.page.js("""
            return Array.from(document.querySelectorAll('input, select, button'))
              .filter((e) => e.getClientRects().length > 0 && !e.closest('.visually-hidden'))
              .map((e) => [e.id, (e.type === 'checkbox' ? e.closest('label') : e)
                                   .getBoundingClientRect()])
              .filter(([, r]) => r.width < 24 || r.height < 24).map(([id]) => id);""")
        self.assertEqual(small, [])

    def test_dark_scheme_and_forced_colours(self):
        page = self.page
        luminance = """
            const [r, g, b] = getComputedStyle(arguments[0]).backgroundColor.match(/\\d+/g)
                .map(Number);
            return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;"""
        body = page.element("calculator").find_element("css selector", "fieldset")
        self.assertGreater(page.js(luminance, body), 0.8)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.assertLess(page.js(luminance, body), 0.2)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "forced-colors", "value": "active"}]})
        bars = page.js("""
            const canvas = getComputedStyle(document.body).backgroundColor;
            return Array.from(document.querySelectorAll('#chartPeriods .bar span'),
                              (e) => getComputedStyle(e).backgroundColor)
              .filter((c) => c === canvas || c === 'rgba(0, 0, 0, 0)');""")
        self.assertEqual(bars, [])

    def test_copy_buttons(self):
        page = self.page
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        page.click("cbURMS")
        page.click("copyResults")
        read = "return navigator.clipboard.readText()"
        self.assertEqual(page.js(read), f"service life: 3Days+00:48:07\n"
                                        f"end date: {page.text('eDateFin')}")
        page.js("return new Promise((resolve) => setTimeout(resolve, 50))")
        page.click("copyLink")
        link = page.js(read)
        self.assertIn("on=Frequence.URMS", link)
        self.assertEqual(link, self.driver.current_url)

    def test_skip_links(self):
        page = self.page
        page.js("document.activeElement.blur()")
        body = self.driver.find_element("tag name", "body")
        body.send_keys(Keys.TAB)
        self.assertEqual(page.js("return document.activeElement.id"), "skipToResults")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(page.js("return document.activeElement.id"), "results")
        page.js("document.getElementById('skipToResults').focus()")
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(page.js("return document.activeElement.id"), "skipToPlanning")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(page.js("return document.activeElement.id"), "forDays")


def browser_with_font(width, height, font_size):
    """A headless chromium whose default font is `font_size` pixels, as a visitor may set it."""
    options = webdriver.ChromeOptions()
    options.add_experimental_option("prefs", {"intl.accept_languages": "en-US,en",
                                              "webkit.webprefs.default_font_size": font_size})
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--user-data-dir=" + tempfile.mkdtemp(prefix="k306-chromium-"),
                     f"--window-size={width},{height}", "--lang=en-US"]:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


# Whether each element is inside the viewport and not covered: its centre, and for the chart and
# the planning box every point of a grid over their visible part, hit the element itself.
COVERED = """
    const uncovered = (e, grid) => {
      // A part scrolled out of its own scroll box is clipped, not covered.
      const r = e.getBoundingClientRect();
      const box = e.parentElement.closest('#side');
      const clip = box && getComputedStyle(box).overflowY === 'auto' ?
          box.getBoundingClientRect() : {top: 0, bottom: innerHeight};
      const points = [];
      const steps = grid ? 6 : 1;
      for (let i = 0; i < steps; ++i) for (let j = 0; j < steps; ++j) {
        points.push([r.left + (i + 0.5) * r.width / steps, r.top + (j + 0.5) * r.height / steps]);
      }
      return points.filter(([x, y]) => x >= 0 && y >= Math.max(0, clip.top) && x < innerWidth &&
                                       y < Math.min(innerHeight, clip.bottom))
                   .every(([x, y]) => {
                     const hit = document.elementFromPoint(x, y);
                     return hit === e || e.contains(hit);
                   });
    };
    const inView = (e) => {
      const r = e.getBoundingClientRect();
      return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth &&
             uncovered(e, false);
    };
    const problems = ['eDuree', 'eDateFin'].filter((id) => !inView(document.getElementById(id)));
    const focused = document.activeElement;
    if (!inView(focused)) problems.push('focused ' + focused.id);
    for (const id of arguments[0] ? ['chart', 'planning'] : []) {
      if (!uncovered(document.getElementById(id), true)) problems.push('covered ' + id);
    }
    return problems;"""


class ScreensTest(unittest.TestCase):
    """At every listed size, while any control has the focus, both results are in view and
    uncovered, and so is the focused control; on a wide screen nothing covers the chart or the
    planning box either. With a large default font a phone never scrolls sideways."""

    def walk(self, driver, wide):
        page = Page(driver, driver.current_url)
        page.js("document.activeElement.blur()")
        driver.find_element("tag name", "body").send_keys(Keys.TAB)
        reached = []
        for _ in range(80):
            focused = page.js("return document.activeElement.id")
            if focused in reached or (not focused and reached):
                break
            reached.append(focused)
            self.assertEqual(page.js(COVERED, wide), [], f"with the focus on {focused}")
            driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertGreater(len(reached), 30)

    def test_every_size(self):
        server, url = start_server()
        try:
            sizes = [(360, 740, 16), (800, 600, 16), (1000, 700, 16), (1024, 600, 16),
                     (1366, 768, 16), (1920, 1080, 16), (1366, 768, 24)]
            for width, height, font in sizes:
                with self.subTest(size=f"{width}x{height}, {font} px font"):
                    driver = browser_with_font(width, height, font)
                    try:
                        emulate(driver, width, height)
                        page = Page(driver, url)
                        page.open()
                        wide = page.js("return matchMedia('(min-width: 64rem)').matches")
                        self.walk(driver, wide)
                    finally:
                        driver.quit()
        finally:
            server.terminate()
            server.wait()

    def test_large_font_phone_does_not_scroll_sideways(self):
        server, url = start_server()
        driver = browser_with_font(360, 740, 32)
        try:
            emulate(driver, 360, 740)
            page = Page(driver, url)
            page.open()
            for language in (1, 0, 2):
                page.choose("cbLangue", language)
                self.assertLessEqual(
                    page.js("return document.documentElement.scrollWidth"),
                    page.js("return document.documentElement.clientWidth"), f"language {language}")
        finally:
            driver.quit()
            server.terminate()
            server.wait()


if __name__ == "__main__":
    unittest.main()
