#!/usr/bin/python3
"""Browser tests of the calcul K306 web page, in Debian's chromium driven by chromium-driver.

Every input goes through real clicks and typed keys. The figures the page shows are compared
with what k306-capacity prints for the same inputs, so the page and the command line are held to
one engine. Run by web/test.sh after the page (build-web/) and k306-capacity (build/) are built;
screenshots at phone and desktop width are kept in build/artefacts/.

Ends on one line: "web tests: N passed, 0 failed" or "web tests: N passed, M failed".
"""

import contextlib
import datetime
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request
from dataclasses import dataclass, field
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = Path(__file__).resolve().parents[2]
SITE = ROOT / "build-web"
CLI = ROOT / "build" / "k306-capacity"
ARTEFACTS = ROOT / "build" / "artefacts"

ALL_QUANTITIES = ["Frequence", "URMS", "UTHD", "UCF", "VRMS", "VTHD", "AKF", "VUNB", "VFLK",
                  "ARMS", "ATHD", "ACF", "AUNB", "VKF", "W", "VAR", "VA", "PF", "DPF", "TAN"]
PERIODS = [1, 5, 20, 60, 120, 300, 600, 900]
LANGUAGES = {0: "fr", 1: "en", 2: "de"}


# --- The server, the browser and the command line ----------------------------------------------

def start_server(site=SITE):
    server = subprocess.Popen([sys.executable, str(ROOT / "web" / "serve.py"), str(site), "0"],
                              stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


def start_browser(width=1280, height=900, languages="en-US,en"):
    """A new headless chromium with a profile of its own; `languages` are the languages the
    browser prefers, in order."""
    options = webdriver.ChromeOptions()
    options.add_experimental_option("prefs", {"intl.accept_languages": languages})
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + tempfile.mkdtemp(prefix="k306-chromium-"),
                     f"--window-size={width},{height}", "--lang=" + languages.split(",")[0]]:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


@contextlib.contextmanager
def served(site=SITE):
    """The page's server on `site` for the time of a with-block; yields its address."""
    server, url = start_server(site)
    try:
        yield url
    finally:
        server.terminate()
        server.wait()


@contextlib.contextmanager
def browser(*arguments, **keywords):
    """A browser started as start_browser starts it, for the time of a with-block."""
    driver = start_browser(*arguments, **keywords)
    try:
        yield driver
    finally:
        driver.quit()


def capacity(*arguments):
    """Runs k306-capacity; returns its exit status and its output lines."""
    run = subprocess.run([str(CLI), *arguments], capture_output=True, text=True, check=False)
    return run.returncode, run.stdout.splitlines(), run.stderr


def capacity_result(arguments):
    status, lines, error = capacity(*arguments)
    assert status == 0, f"k306-capacity {arguments}: {error}"
    return dict(line.split(": ", 1) for line in lines)


def capacity_table(arguments):
    """The --all-periods table as {period: (seconds, duration)}."""
    status, lines, error = capacity(*arguments, "--all-periods")
    assert status == 0, f"k306-capacity {arguments} --all-periods: {error}"
    rows = [line.split("\t") for line in lines[1:]]
    return {int(row[0]): (int(row[2]), row[3]) for row in rows}


def cli_plans():
    """Whether this k306-capacity answers --for-days (the planning options may come later)."""
    return "--for-days" in "\n".join(capacity("--help")[1])


class Page:
    """The page in the browser, operated through real input events."""

    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def open(self):
        self.driver.get(self.url)
        self.wait_ready()

    def wait_ready(self):
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def element(self, name):
        return self.driver.find_element("id", name)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def reveal(self, name):
        """Scrolls the element to the middle of the screen, clear of the results bar, as a
        person would before touching it."""
        element = self.element(name)
        self.js("arguments[0].scrollIntoView({block: 'center'})", element)
        return element

    def click(self, name):
        self.reveal(name).click()

    def type(self, name, text):
        """Replaces the field's text by typing it key by key."""
        field = self.reveal(name)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)

    def choose(self, name, index):
        """Picks item `index` of a select with the keyboard: Home, then Down `index` times."""
        select = self.element(name)
        select.send_keys(Keys.HOME, *([Keys.DOWN] * index))

    def slide(self, name, *keys):
        self.element(name).send_keys(*keys)

    def text(self, name):
        return self.js("return document.getElementById(arguments[0]).textContent", name)

    def caption(self, name):
        """The caption of a check box."""
        return self.js("return document.getElementById(arguments[0]).nextElementSibling"
                       ".textContent", name)

    def value(self, name):
        return self.element(name).get_attribute("value")

    def chart(self):
        return self.js("""
            return Array.from(document.querySelectorAll('#chartPeriods [data-period]'), (g) => ({
              period: Number(g.dataset.period), seconds: Number(g.dataset.seconds),
              label: g.querySelector('.duration').textContent,
              chosen: g.classList.contains('chosen'),
              current: g.getAttribute('aria-current'),
              width: g.querySelector('.bar span').getBoundingClientRect().width}));""")

    def console_errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]


def wait_for_service_worker(page):
    """Waits until a service worker controls the page and has stored the page's files."""
    page.js("return navigator.serviceWorker.ready.then(() => true)")
    for _ in range(2):
        if page.js("return navigator.serviceWorker.controller !== null"):
            break
        page.open()
    WebDriverWait(page.driver, 20).until(lambda d: page.js(
        "return caches.keys().then((keys) => keys.length > 0 && "
        "caches.open(keys[0]).then((c) => c.keys()).then((r) => r.length >= 10))"))


# --- The table of cases against k306-capacity -----------------------------------------------------

@dataclass
class Case:
    name: str
    language: int        # item of cbLangue
    steps: list          # ("click", id) | ("choose", id, index) | ("type", id, text) | ("keys", id, keys...)
    start: str           # typed into EDateDebut, in the language's order
    arguments: list      # k306-capacity's options for the same inputs (--start and --lang added)
    shown_start: str = ""  # what EDateDebut shows afterwards, when it differs from `start`
    checks: dict = field(default_factory=dict)  # other fields and the values they must show


def tick(*captions):
    return [("click", "cb" + caption) for caption in captions]


CASES = [
    Case("start-up state", 1, [], "01/01/05 00:00:00", [],
         checks={"eDuree": "12Days+03:14:04", "eDateFin": "01/13/05 03:14:04"}),
    Case("French, three quantities on three-phase 3 wire", 0,
         tick("URMS", "ARMS", "W") + [("choose", "cbCABLAGE", 2)], "31/12/05 23:59:59",
         ["--record", "Frequence,URMS,ARMS,W", "--wiring", "three3"]),
    Case("German, K304, 7 % used, period 60", 2,
         [("click", "bChangerDeType"), ("keys", "sbProportion", *[Keys.RIGHT] * 7),
          ("choose", "csPINePeriode", 3)], "28/02/08 12:00:00",
         ["--type", "K304", "--used", "7", "--period", "60"],
         checks={"eType": "K304", "eNbTrans": "0", "eNbEcrans": "8", "eNbAlarmes": "4096",
                 "sbProportionValue": "7 %"}),
    Case("English, both harmonic groups, the first odd only", 1,
         [("click", "cbHarm1"), ("type", "csPINeHarm1low", "3"),
          ("type", "csPINeHarm1high", "40"), ("click", "cbHarm1OddOnly"), ("click", "cbHarm2")],
         "12/31/05 23:59:59", ["--harm1", "3:40:odd", "--harm2", "0:50"]),
    Case("all quantities, single-phase, versions 1.4, 900 s", 1,
         tick(*ALL_QUANTITIES[1:]) + [("choose", "cbCABLAGE", 0), ("choose", "cbVersion", 0),
                                      ("choose", "csPINePeriode", 7)],
         "02/29/08 12:00:00",
         ["--record", ",".join(ALL_QUANTITIES), "--wiring", "single", "--firmware", "1.4",
          "--period", "900"]),
    Case("everything on three-phase 4 wire with both groups at full range, French", 0,
         tick(*ALL_QUANTITIES[1:]) + [("click", "cbHarm1"), ("click", "cbHarm2"),
                                      ("choose", "csPINePeriode", 5)],
         "01/06/05 10:00:00",
         ["--record", ",".join(ALL_QUANTITIES), "--harm1", "0:50", "--harm2", "0:50",
          "--period", "300"]),
    Case("a rejected start date falls back to the default, French", 0, [],
         "12/31/05 23:59:59", [], shown_start="01/01/05 00:00:00"),
    Case("a start date of 18 characters is rejected, German", 2, [("choose", "csPINePeriode", 1)],
         "31/12/2005 23:59:5", ["--period", "5"], shown_start="01/01/05 00:00:00"),
    Case("the low bound moved past the high bound yields", 1,
         [("click", "cbHarm2"), ("type", "csPINeHarm2high", "10"),
          ("type", "csPINeHarm2low", "11")], "06/15/07 08:30:00", ["--harm2", "10:10"],
         checks={"csPINeHarm2low": "10", "csPINeHarm2high": "10"}),
    Case("the high bound moved below the low bound yields, odd only", 2,
         [("click", "cbHarm1"), ("click", "cbHarm1OddOnly"), ("type", "csPINeHarm1low", "20"),
          ("type", "csPINeHarm1high", "5")], "15/06/07 08:30:00", ["--harm1", "20:20:odd"],
         checks={"csPINeHarm1low": "20", "csPINeHarm1high": "20"}),
    Case("the up arrow of a low bound at its high bound changes nothing", 1,
         [("click", "cbHarm1"), ("type", "csPINeHarm1high", "7"), ("type", "csPINeHarm1low", "7"),
          ("keys", "csPINeHarm1low", Keys.UP)], "06/15/07 08:30:00", ["--harm1", "7:7"],
         checks={"csPINeHarm1low": "7", "csPINeHarm1high": "7"}),
    Case("a full memory lasts nothing, German", 2, [("keys", "sbProportion", Keys.END)],
         "31/12/05 23:59:59", ["--used", "100"], checks={"sbProportionValue": "100 %"}),
    Case("K304 with a whole of 93 % used keeps one block, French", 0,
         [("click", "bChangerDeType"), ("keys", "sbProportion", Keys.END, *[Keys.LEFT] * 7)],
         "01/01/05 00:00:00", ["--type", "K304", "--used", "93"]),
]


class PageTest(unittest.TestCase):
    server = url = driver = None

    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = start_server()
        cls.driver = start_browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.terminate()
        cls.server.wait()

    def setUp(self):
        self.page = Page(self.driver, self.url)
        self.page.open()

    def tearDown(self):
        self.assertEqual(self.page.console_errors(), [], "errors in the browser console")

    def apply(self, case):
        page = self.page
        if case.language != 1:
            page.choose("cbLangue", case.language)
        for step in case.steps:
            self.apply_step(step)
        page.type("EDateDebut", case.start)

    def apply_step(self, step):
        kind, name, *rest = step
        if kind == "click":
            self.page.click(name)
        elif kind == "choose":
            self.page.choose(name, rest[0])
        elif kind == "type":
            self.page.type(name, rest[0])
        else:
            self.page.slide(name, *rest)

    def test_results_match_the_command_line(self):
        for case in CASES:
            with self.subTest(case.name):
                self.page.open()
                self.apply(case)
                shown_start = case.shown_start or case.start
                self.assertEqual(self.page.value("EDateDebut"), shown_start)
                arguments = case.arguments + ["--lang", LANGUAGES[case.language],
                                              "--start", shown_start]
                expected = capacity_result(arguments)
                self.assertEqual(self.page.text("eDuree"), expected["duration"])
                self.assertEqual(self.page.text("eDateFin"), expected["end"])
                for name, wanted in case.checks.items():
                    shown = self.page.value(name) if name.startswith("cs") else self.page.text(name)
                    self.assertEqual(shown, wanted, name)
                if case.shown_start:
                    # The command line rejects the same text in the same order.
                    status, _, _ = capacity("--lang", LANGUAGES[case.language],
                                            "--start", case.start)
                    self.assertEqual(status, 2)

                # The chart: one bar per allowed period, the command line's seconds and texts,
                # the chosen period highlighted.
                table = capacity_table(arguments)
                period = int(self.page.value("csPINePeriode"))
                bars = self.page.chart()
                self.assertEqual([bar["period"] for bar in bars], PERIODS)
                for bar in bars:
                    self.assertEqual((bar["seconds"], bar["label"]), table[bar["period"]],
                                     f"bar of {bar['period']} s")
                    self.assertEqual(bar["chosen"], bar["period"] == period)
                    self.assertEqual(bar["current"], "true" if bar["period"] == period else None)

    def test_days_needed(self):
        cases = [  # (steps, days)
            ([], 7),            # 1 s lasts 12 days
            ([], 12),           # 1 s lasts 12 days and 3 hours: still enough
            ([], 13),           # needs 5 s
            ([], 10921),        # 900 s lasts 10921 days and 7 hours: the last one that fits
            ([], 10922),        # none
            (tick("URMS", "VA", "W"), 365),
            ([("click", "bChangerDeType"), ("keys", "sbProportion", Keys.END)], 1),  # no block
        ]
        for steps, days in cases:
            with self.subTest(steps=steps, days=days):
                page = self.page
                page.open()
                self.apply(Case("", 1, steps, "01/01/05 00:00:00", []))
                page.type("forDays", str(days))
                arguments = []
                if steps and steps[0] == ("click", "bChangerDeType"):
                    arguments = ["--type", "K304", "--used", "100"]
                elif steps:
                    arguments = ["--record", "Frequence,URMS,VA,W"]
                table = capacity_table(arguments + ["--start", "01/01/05 00:00:00"])
                lasting = [p for p in PERIODS if table[p][0] >= days * 86400]
                answer = page.element("periodForDays")
                shown = answer.get_attribute("data-period")
                self.assertEqual(shown, str(lasting[0]) if lasting else "")
                if lasting:
                    self.assertIn(table[lasting[0]][1], answer.text)
                    self.assertIn(f"{lasting[0]} s", answer.text)
                else:
                    self.assertIn(table[900][1], answer.text)
                self.assertIn(str(days), answer.text)
                if cli_plans():
                    status, lines, _ = capacity(*arguments, "--start", "01/01/05 00:00:00",
                                                "--for-days", str(days))
                    self.assertEqual(status, 0 if lasting else 1)
                    if lasting:
                        self.assertEqual(lines[0], f"period: {lasting[0]}")

    def test_days_answer_follows_later_settings(self):
        """Days typed first: every later change of the memory state or of the period held gives
        the answer the command line gives for the settings then, and its button is offered only
        for a period the form does not already hold."""
        page = self.page
        page.type("forDays", "13")
        steps = [  # (step, k306-capacity's options for the settings after it, period held)
            (None, [], 1),
            (("click", "cbURMS"), ["--record", "Frequence,URMS"], 1),
            (("click", "cbW"), ["--record", "Frequence,URMS,W"], 1),
            (("choose", "csPINePeriode", 2), ["--record", "Frequence,URMS,W", "--period", "20"],
             20),
            (("keys", "sbProportion", *[Keys.RIGHT] * 40),
             ["--record", "Frequence,URMS,W", "--period", "20", "--used", "40"], 20),
            (("keys", "sbProportion", Keys.END),
             ["--record", "Frequence,URMS,W", "--period", "20", "--used", "100"], 20),
        ]
        for step, arguments, held in steps:
            with self.subTest(arguments=arguments):
                if step is not None:
                    self.apply_step(step)
                table = capacity_table(arguments)
                lasting = [p for p in PERIODS if table[p][0] >= 13 * 86400]
                answer = page.element("periodForDays")
                self.assertEqual(answer.get_attribute("data-period"),
                                 str(lasting[0]) if lasting else "")
                self.assertIn(table[lasting[0] if lasting else 900][1], answer.text)
                self.assertEqual(page.element("usePeriod").is_enabled(),
                                 bool(lasting) and lasting[0] != held)

    def test_days_needed_in_each_language(self):
        page = self.page
        page.type("forDays", "100")
        expected = {0: "La période la plus courte", 1: "The shortest period",
                    2: "Die kürzeste Periode"}
        for language, words in expected.items():
            page.choose("cbLangue", language)
            self.assertIn(words, page.text("periodForDays"))
            self.assertIn(capacity_table(["--lang", LANGUAGES[language]])[20][1],
                          page.text("periodForDays"))
        page.type("forDays", "0")
        self.assertEqual(page.element("periodForDays").get_attribute("data-period"), "")

    def test_opens_like_the_window(self):
        page = self.page
        self.assertEqual(page.js("return document.documentElement.lang"), "en")
        self.assertEqual(page.js("return cbLangue.selectedOptions[0].text"), "English")
        self.assertEqual([page.text(n) for n in ("eType", "eNbTrans", "eNbEcrans", "eNbAlarmes")],
                         ["K306", "50", "12", "4096"])
        ticked = page.js("return Array.from(document.querySelectorAll('#quantities input'),"
                         " (b) => [b.id, b.checked])")
        self.assertEqual(ticked, [["cb" + q, q == "Frequence"] for q in ALL_QUANTITIES])
        self.assertEqual(page.js("return Array.from(cbCABLAGE.options, (o) => o.text)"),
                         ["Single-phase", "Two-phase", "Three-phase 3 wire", "Three-phase 4 wire"])
        self.assertEqual(page.js("return [cbCABLAGE.selectedIndex, cbVersion.selectedIndex]"),
                         [3, 1])
        self.assertEqual(page.js("return Array.from(csPINePeriode.options, (o) => o.value)"),
                         [str(p) for p in PERIODS])
        self.assertEqual([page.value(n) for n in ("csPINePeriode", "sbProportion",
                                                  "csPINeHarm1low", "csPINeHarm1high",
                                                  "csPINeHarm2low", "csPINeHarm2high")],
                         ["1", "0", "0", "50", "0", "50"])
        self.assertEqual(page.text("eDuree"), "12Days+03:14:04")
        self.assertEqual([page.text(n) for n in ("bChangerDeType", "lDuree", "bAujourdhuit",
                                                 "lDateDebutFormat", "lPeriode")],
                         ["Change the type", "service life", "Today ==>", "mm/dd/yy hh:mn:ss",
                          "Period in seconds"])
        # The start is now, month first; the end follows from it as the command line says.
        start = page.value("EDateDebut")
        self.assertRegex(start, r"^\d\d/\d\d/\d\d \d\d:\d\d:\d\d$")
        self.assertEqual(page.text("eDateFin"), capacity_result(["--start", start])["end"])

    def test_type_button_toggles(self):
        page = self.page
        page.click("bChangerDeType")
        self.assertEqual([page.text("eType"), page.text("eDuree")], ["K304", "5Days+16:30:05"])
        page.click("bChangerDeType")
        self.assertEqual([page.text("eType"), page.text("eDuree")], ["K306", "12Days+03:14:04"])

    def test_language_switch(self):
        page = self.page
        page.choose("cbCABLAGE", 2)
        page.choose("cbVersion", 0)
        page.choose("cbLangue", 0)
        self.assertEqual(page.js("return document.documentElement.lang"), "fr")
        self.assertEqual([page.text(n) for n in ("lDuree", "bAujourdhuit", "lDateDebutFormat",
                                                 "lProportion")] +
                         [page.caption("cbHarm1OddOnly")],
                         ["Durée", "Aujourd'hui ==>", "jj/mm/aa hh:mn:ss",
                          "Proportion dèjà occupée", "impaires seulement"])
        self.assertEqual(page.js("return Array.from(cbCABLAGE.options, (o) => o.text)"),
                         ["Monophasé", "Diphasé", "Triphasé 3 fils", "Triphasé 4 fils"])
        self.assertEqual(page.js("return [cbCABLAGE.selectedIndex, cbVersion.selectedIndex,"
                                 " cbVersion.selectedOptions[0].text]"),
                         [2, 0, "Versions 1.4 et inférieur"])
        page.choose("cbLangue", 2)
        self.assertEqual(page.js("return document.documentElement.lang"), "de")
        self.assertEqual([page.text("bChangerDeType"),
                          page.element("lProportion").get_attribute("title")],
                         ["Änderung des Gerätetyps", "Telvarine memory information?"])
        self.assertEqual(page.text("eDuree"), capacity_result(
            ["--lang", "de", "--wiring", "three3", "--firmware", "1.4"])["duration"])
        # The start date keeps its moment: it is written again in the new language's order.
        page.choose("cbLangue", 1)
        page.type("EDateDebut", "12/31/05 23:59:59")
        page.choose("cbLangue", 0)
        self.assertEqual(page.value("EDateDebut"), "31/12/05 23:59:59")
        self.assertEqual(page.text("eDateFin"), capacity_result(
            ["--lang", "fr", "--wiring", "three3", "--firmware", "1.4", "--start",
             "31/12/05 23:59:59"])["end"])

    def test_start_date_typing(self):
        page = self.page
        page.type("EDateDebut", "31/12/05 23:59:5")  # English order: month 31, but incomplete
        before = page.text("eDateFin")
        self.assertEqual(page.value("EDateDebut"), "31/12/05 23:59:5")
        self.assertEqual(page.text("eDateFin"), before)
        page.type("EDateDebut", "12/31/05 23:59:5")
        self.assertEqual(page.text("eDateFin"), before)  # 16 characters: nothing happens
        page.element("EDateDebut").send_keys("9")
        self.assertEqual(page.text("eDateFin"), "01/13/06 03:14:03")
        page.element("EDateDebut").send_keys("9")  # 18 characters: the default date
        self.assertEqual(page.value("EDateDebut"), "01/01/05 00:00:00")
        self.assertEqual(page.text("eDateFin"), "01/13/05 03:14:04")
        page.type("EDateDebut", " 1/ 2/ 3  4: 5: 6")  # blanks and signs as the window reads them
        self.assertEqual(page.text("eDateFin"),
                         capacity_result(["--start", " 1/ 2/ 3  4: 5: 6"])["end"])

    def test_today_button(self):
        page = self.page
        page.type("EDateDebut", "01/01/05 00:00:00")
        for _ in range(3):  # retried when the clock's second changes during the click
            before = datetime.datetime.now().strftime("%m/%d/%y %H:%M:%S")
            page.click("bAujourdhuit")
            after = datetime.datetime.now().strftime("%m/%d/%y %H:%M:%S")
            if before == after:
                break
        self.assertEqual(page.value("EDateDebut"), after)
        self.assertEqual(page.text("eDateFin"), capacity_result(["--start", after])["end"])

    def test_typed_rank_arrives_whole(self):
        """Digits typed into a rank reach the form when the field is left or Enter is pressed,
        as in the window: 40 typed above a lowest rank of 12 is 40, not 4 then 120."""
        page = self.page
        page.click("cbHarm1")
        page.type("csPINeHarm1low", "12")
        page.element("csPINeHarm1low").send_keys(Keys.TAB)
        before = page.text("eDuree")
        page.type("csPINeHarm1high", "40")
        self.assertEqual(page.text("eDuree"), before)  # nothing delivered while typing
        page.element("csPINeHarm1high").send_keys(Keys.TAB)
        self.assertEqual([page.value("csPINeHarm1low"), page.value("csPINeHarm1high")],
                         ["12", "40"])
        self.assertEqual(page.text("eDuree"), capacity_result(["--harm1", "12:40"])["duration"])
        # Enter delivers too, and the field keeps the focus.
        page.type("csPINeHarm1high", "30")
        page.element("csPINeHarm1high").send_keys(Keys.ENTER)
        self.assertEqual(page.js("return document.activeElement.id"), "csPINeHarm1high")
        self.assertEqual(page.text("eDuree"), capacity_result(["--harm1", "12:30"])["duration"])

    def test_rank_field_refuses_what_the_form_does_not_accept(self):
        """Keys that would leave in a rank what the form does not take as typing are undone, as
        in both windows: digits, signs and the hexadecimal forms stay, the rest goes."""
        page = self.page
        page.click("cbHarm1")
        page.type("csPINeHarm1high", "1.5g,")
        self.assertEqual(page.value("csPINeHarm1high"), "15")
        page.element("csPINeHarm1high").send_keys(Keys.ENTER)
        self.assertEqual(page.text("eDuree"), capacity_result(["--harm1", "0:15"])["duration"])
        page.type("csPINeHarm1high", "$1E")
        self.assertEqual(page.value("csPINeHarm1high"), "$1E")
        page.element("csPINeHarm1high").send_keys(Keys.ENTER)
        self.assertEqual(page.text("eDuree"), capacity_result(["--harm1", "0:30"])["duration"])

    def test_harmonic_bound_left_out_of_range(self):
        page = self.page
        page.click("cbHarm1")
        before = page.text("eDuree")
        page.type("csPINeHarm1high", "75")  # typed, not yet delivered
        self.assertEqual(page.text("eDuree"), before)
        page.click("EDateDebut")  # leaving the field delivers 75, then writes it back clamped
        self.assertEqual(page.value("csPINeHarm1high"), "50")
        self.assertEqual(page.text("eDuree"), capacity_result(["--harm1", "0:50"])["duration"])
        page.type("csPINeHarm1low", "")  # emptied and left: reads as 0 and shows it
        page.click("EDateDebut")
        self.assertEqual(page.value("csPINeHarm1low"), "0")
        # The field's arrow keys deliver the typed text, then step from it.
        page.type("csPINeHarm1low", "7")
        page.element("csPINeHarm1low").send_keys(Keys.UP)
        self.assertEqual(page.value("csPINeHarm1low"), "8")
        self.assertEqual(page.text("eDuree"), capacity_result(["--harm1", "8:50"])["duration"])

    def test_keyboard_alone(self):
        page = self.page
        page.js("document.activeElement.blur()")
        body = page.driver.find_element("tag name", "body")
        body.send_keys(Keys.TAB)
        reached = []
        for _ in range(60):
            focused = page.js("return document.activeElement.id")
            if focused in reached:
                break
            reached.append(focused)
            page.driver.switch_to.active_element.send_keys(Keys.TAB)
        wanted = (["cbLangue", "bChangerDeType"] + ["cb" + q for q in ALL_QUANTITIES] +
                  ["cbHarm1", "csPINeHarm1low", "csPINeHarm1high", "cbHarm1OddOnly",
                   "cbHarm2", "csPINeHarm2low", "csPINeHarm2high", "cbHarm2OddOnly",
                   "cbCABLAGE", "cbVersion", "csPINePeriode", "sbProportion", "EDateDebut",
                   "bAujourdhuit", "forDays"])
        self.assertEqual([name for name in reached if name in wanted], wanted)
        # Space ticks a focused box, Enter presses a focused button.
        page.element("cbURMS").send_keys(Keys.SPACE)
        self.assertEqual(page.text("eDuree"), "3Days+00:48:07")
        page.element("bChangerDeType").send_keys(Keys.ENTER)
        self.assertEqual(page.text("eType"), "K304")

    def test_every_input_is_labelled_and_results_are_announced(self):
        unnamed = self.page.js("""
            return Array.from(document.querySelectorAll('input, select, button, output'))
              .filter((e) => {
                const label = e.labels && Array.from(e.labels, (l) => l.textContent).join('');
                const named = (e.getAttribute('aria-labelledby') || '').split(' ')
                    .map((id) => document.getElementById(id)).filter((n) => n)
                    .map((n) => n.textContent).join(' ');
                return !((label || '').trim() || e.getAttribute('aria-label') || named.trim() ||
                         (e.tagName === 'BUTTON' && e.textContent.trim()));
              }).map((e) => e.id);""")
        self.assertEqual(unnamed, [])
        # One live region reads the results after a change, each with its label, once.
        live = self.page.js("return Array.from(document.querySelectorAll('[aria-live]'),"
                            " (e) => [e.id, e.getAttribute('aria-live')])")
        self.assertEqual(live, [["announce", "polite"]])
        self.page.click("cbURMS")
        WebDriverWait(self.driver, 5).until(lambda d: self.page.text("announce"))
        self.assertEqual(self.page.text("announce"),
                         f"service life 3Days+00:48:07, end date {self.page.text('eDateFin')}")
        # The chart is a table: each period heads its row, beside its duration.
        rows = self.page.js("""
            return Array.from(document.querySelectorAll('#chartPeriods tbody tr'),
                              (r) => [r.cells[0].tagName, r.cells[0].scope, r.cells[0].textContent,
                                      r.cells[1].textContent]);""")
        self.assertEqual([row[:3] for row in rows], [["TH", "row", f"{p} s"] for p in PERIODS])
        self.assertTrue(all(row[3] for row in rows))

    def test_layouts_and_screenshots(self):
        ARTEFACTS.mkdir(parents=True, exist_ok=True)
        page = self.page
        for name, width, mobile in (("web-phone", 360, True), ("web-desktop", 1280, False)):
            page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": 800, "deviceScaleFactor": 1, "mobile": mobile})
            page.open()
            # The longest texts: each language, the longest period and a long answer below.
            page.choose("csPINePeriode", 7)
            page.type("forDays", "10922")
            for language in (0, 2, 1):
                page.choose("cbLangue", language)
                # A phone zooms out to show a page wider than itself, so the page's width is
                # held against the device's, not against the (zoomed) window's.
                self.assertLessEqual(page.js("return document.documentElement.scrollWidth"),
                                     width, f"horizontal scrolling at {width} px "
                                     f"in {LANGUAGES[language]}")
            page.open()
            height = page.js("return document.documentElement.scrollHeight")
            page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
            page.driver.save_screenshot(str(ARTEFACTS / f"{name}.png"))
        page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_installable(self):
        manifest = self.page.js(
            "return fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())")
        self.assertEqual(manifest["display"], "standalone")
        sizes = {icon["sizes"] for icon in manifest["icons"]}
        self.assertTrue({"192x192", "512x512"} <= sizes)
        for icon in manifest["icons"]:
            status = self.page.js(f"return fetch('{icon['src']}').then(r => r.status)")
            self.assertEqual(status, 200, icon["src"])


class SiteTest(unittest.TestCase):
    def test_site_weighs_under_200_kb(self):
        files = [path for path in SITE.iterdir() if path.is_file()]
        self.assertLess(sum(path.stat().st_size for path in files), 200_000)
        self.assertTrue({"index.html", "page.js", "style.css", "k306.js", "k306.wasm",
                         "manifest-fr.webmanifest", "manifest-en.webmanifest",
                         "manifest-de.webmanifest", "sw.js", "icon.svg"} <=
                        {path.name for path in files})


class OfflineTest(unittest.TestCase):
    def test_reload_offline(self):
        server, url = start_server()
        driver = start_browser()
        try:
            page = Page(driver, url)
            page.open()
            wait_for_service_worker(page)
            server.terminate()
            server.wait()
            with self.assertRaises(urllib.error.URLError):
                urllib.request.urlopen(url, timeout=5)
            driver.refresh()
            page.wait_ready()
            self.assertEqual(page.text("eDuree"), "12Days+03:14:04")
            page.click("cbURMS")
            self.assertEqual(page.text("eDuree"), "3Days+00:48:07")
            self.assertEqual(page.console_errors(), [])
        finally:
            driver.quit()
            if server.poll() is None:
                server.terminate()
                server.wait()


def main():
    for needed in (SITE / "index.html", CLI):
        if not needed.exists():
            print(f"missing {needed}: build it first (web/test.sh does)")
            print("web tests: 0 passed, 1 failed")
            return 1
    import test_use  # the page as people use it; it takes its helpers from this module
    import test_visitor  # any link, any text, any screen, any reader
    suite = unittest.TestSuite([
        unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__]),
        unittest.defaultTestLoader.loadTestsFromModule(test_use),
        unittest.defaultTestLoader.loadTestsFromModule(test_visitor)])
    started = time.monotonic()
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    passed = result.testsRun - failed
    print(f"({time.monotonic() - started:.1f} s)")
    print(f"web tests: {passed} passed, {failed} failed")
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
