#!/usr/bin/python3
"""Browser tests of the page as people use it, in Debian's chromium: updates that reach users
behind a caching host, a clear message when the engine cannot load, the results in view on a
phone, no layout shift, the chart read as a table, an address that keeps the settings, whole list
texts, one printed page, and what the server publishes. Run by test_page.py's main with the other
page tests.
"""

import base64
import gzip
import re
import shutil
import subprocess
import tempfile
import time
import unittest
import urllib.request
from pathlib import Path

from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from test_page import (PERIODS, ROOT, SITE, browser, capacity_result, Page, served, start_browser,
                       start_server, wait_for_service_worker)

PHONE = (360, 740)
DESKTOP = (1280, 900)


def emulate(driver, width, height):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})


def uncaught(driver):
    return [entry["message"] for entry in driver.get_log("browser")
            if "Uncaught" in entry["message"]]


def copy_site(directory):
    for path in SITE.iterdir():
        if path.is_file():
            shutil.copy(path, directory / path.name)


def cached_files(site):
    """The files the service worker of `site` caches, as its list names them."""
    text = (site / "sw.js").read_text(encoding="utf-8")
    return [name for name in re.findall(r"'\./([^']+)'", text)]


def release(site, number):
    """Makes `site` release `number`: its script marks the page with the number, and the service
    worker is written again by the build's own script, with the digest of the new files."""
    script = (SITE / "page.js").read_text(encoding="utf-8")
    (site / "page.js").write_text(
        script + f"\ndocument.documentElement.dataset.release = '{number}';\n", encoding="utf-8")
    subprocess.run(["cmake", f"-DSITE={site}", f"-DFILES={','.join(cached_files(SITE))}",
                    f"-DTEMPLATE={ROOT / 'web' / 'page' / 'sw.js.in'}", f"-DOUTPUT={site / 'sw.js'}",
                    "-P", str(ROOT / "web" / "service_worker.cmake")], check=True)


def snapshot(page):
    """Every control the user sets and every result, as shown."""
    return page.js("""
        const form = document.getElementById('TForm1');
        const state = {};
        for (const e of form.querySelectorAll('input, select')) {
          state[e.id] = e.type === 'checkbox' ? e.checked : e.value;
          if (e.tagName === 'SELECT') state[e.id + '.item'] = e.selectedOptions[0].text;
        }
        for (const e of form.querySelectorAll('output')) state[e.id] = e.textContent;
        state.lang = document.documentElement.lang;
        return state;""")


class ServerTest(unittest.TestCase):
    """What ./web.sh publishes and how it serves it."""

    def test_published_files_only_and_small(self):
        entries = list(SITE.iterdir())
        self.assertEqual([p.name for p in entries if not p.is_file()], [])
        self.assertLessEqual(sum(p.stat().st_size for p in entries), 200_000)

    def test_compressed_when_asked_with_the_right_types(self):
        server, url = start_server()
        try:
            for name, media_type, packed in (
                    ("", "text/html; charset=utf-8", True),
                    ("page.js", "text/javascript; charset=utf-8", True),
                    ("k306.js", "text/javascript; charset=utf-8", True),
                    ("style.css", "text/css; charset=utf-8", True),
                    ("k306.wasm", "application/wasm", True),
                    ("manifest-en.webmanifest", "application/manifest+json", True),
                    ("icon.svg", "image/svg+xml", True),
                    ("icon-192.png", "image/png", False)):
                raw = (SITE / (name or "index.html")).read_bytes()
                for accept in ("gzip, deflate, br", "br;q=1, gzip;q=0.5", "identity",
                               "gzip;q=0"):
                    with self.subTest(name=name, accept=accept):
                        request = urllib.request.Request(url + name,
                                                         headers={"Accept-Encoding": accept})
                        with urllib.request.urlopen(request) as response:
                            body = response.read()
                            encoding = response.headers.get("Content-Encoding")
                            self.assertEqual(response.headers["Content-Type"], media_type)
                        wants = packed and accept.startswith(("gzip,", "br;"))
                        self.assertEqual(encoding, "gzip" if wants else None)
                        self.assertEqual(gzip.decompress(body) if wants else body, raw)
                        if wants:
                            self.assertLess(len(body), len(raw))
        finally:
            server.terminate()
            server.wait()


class UpdateTest(unittest.TestCase):
    def test_new_release_reaches_users_behind_max_age(self):
        with tempfile.TemporaryDirectory() as folder:
            site = Path(folder)
            copy_site(site)
            release(site, 1)
            server = subprocess.Popen(
                ["/usr/bin/python3", str(ROOT / "web" / "serve.py"), str(site), "0",
                 "--max-age", "3600"], stdout=subprocess.PIPE, text=True)
            url = server.stdout.readline().strip()
            driver = start_browser()
            try:
                page = Page(driver, url)
                page.open()
                wait_for_service_worker(page)
                self.assertEqual(page.js("return document.documentElement.dataset.release"), "1")
                release(site, 2)
                reloads = 0
                seen = "1"
                while reloads < 3 and seen != "2":
                    driver.refresh()
                    reloads += 1
                    page.wait_ready()
                    seen = page.js("return document.documentElement.dataset.release")
                    if seen == "2":
                        break
                    # The new version is offered once its service worker has stored its files.
                    WebDriverWait(driver, 20).until(
                        lambda d: page.element("updateReady").is_displayed())
                    self.assertEqual(page.element("updateReady").text,
                                     "A new version is ready.\nOpen it")
                    page.click("updateReload")
                    reloads += 1
                    WebDriverWait(driver, 20).until(lambda d: page.js(
                        "return document.documentElement.dataset.release === '2' && "
                        "document.body.dataset.ready === 'true'"))
                    seen = "2"
                self.assertEqual(seen, "2", "release 2 not shown within three reloads")
                self.assertLessEqual(reloads, 3)
                self.assertFalse(page.element("updateReady").is_displayed())
                self.assertEqual(uncaught(driver), [])
            finally:
                driver.quit()
                server.terminate()
                server.wait()


class OpenPageUpdateTest(unittest.TestCase):
    """A page left open learns of a new version when it comes back into view, and says so in a
    notice that stays in view without moving the page."""

    def test_any_changed_file_makes_a_new_version(self):
        with tempfile.TemporaryDirectory() as folder:
            site = Path(folder)
            copy_site(site)
            names = set()
            for changed in [None, *cached_files(SITE)]:
                if changed:
                    with open(site / changed, "ab") as file:
                        file.write(b"\n")
                subprocess.run(["cmake", f"-DSITE={site}", f"-DFILES={','.join(cached_files(SITE))}",
                                f"-DTEMPLATE={ROOT / 'web' / 'page' / 'sw.js.in'}",
                                f"-DOUTPUT={site / 'sw.js'}", "-P",
                                str(ROOT / "web" / "service_worker.cmake")], check=True)
                names.add(re.search(r"const CACHE = '([^']+)'",
                                    (site / "sw.js").read_text(encoding="utf-8")).group(1))
            self.assertEqual(len(names), len(cached_files(SITE)) + 1)

    def test_checked_when_shown_again(self):
        with tempfile.TemporaryDirectory() as folder:
            site = Path(folder)
            copy_site(site)
            release(site, 1)
            with served(site) as url, browser() as driver:
                page = Page(driver, url)
                page.open()
                wait_for_service_worker(page)
                page.open()
                top = page.js("return document.getElementById('TForm1').getBoundingClientRect().top")
                release(site, 2)
                # The tab hidden, then shown again.
                page.js("document.dispatchEvent(new Event('visibilitychange'))")
                WebDriverWait(driver, 20).until(
                    lambda d: page.element("updateReady").is_displayed())
                placed = page.js("""
                    const r = document.getElementById('updateReady').getBoundingClientRect();
                    return [r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 &&
                            r.right <= innerWidth,
                            document.getElementById('TForm1').getBoundingClientRect().top];""")
                self.assertEqual(placed, [True, top])
                self.assertEqual(page.element("updateReady").get_attribute("role"), "status")


class EngineMissingTest(unittest.TestCase):
    def test_clear_message_in_the_page_language(self):
        for missing, language, words in (("k306.wasm", "fr", "Le calculateur n'a pas pu"),
                                         ("k306.js", "de", "Der Rechner konnte nicht"),
                                         ("k306.wasm", "en", "The calculator could not")):
            with self.subTest(missing=missing, language=language), \
                    tempfile.TemporaryDirectory() as folder:
                site = Path(folder)
                copy_site(site)
                (site / missing).unlink()
                with served(site) as url, browser() as driver:
                    driver.get(f"{url}?lang={language}")
                    # The message comes as soon as the load fails; the wait only bounds a page
                    # that would never say anything, on a machine however loaded.
                    alert = WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                        "const a = document.querySelector('[role=alert]');"
                        "return a && a.textContent.trim() && a.offsetHeight > 0 && a"))
                    self.assertIn(words, alert.text)
                    self.assertEqual(driver.find_element("id", "TForm1").get_attribute(
                        "aria-busy"), "false")
                    self.assertEqual(driver.find_element("id", "eDuree").text, "")
                    self.assertEqual(uncaught(driver), [])


class PhoneTest(unittest.TestCase):
    """At 360 by 740 pixels, the results stay in view, uncovered, whatever control has the focus,
    and the focused control is not hidden behind them."""

    def test_results_in_view_while_any_control_has_the_focus(self):
        with served() as url, browser(*PHONE) as driver:
            emulate(driver, *PHONE)
            page = Page(driver, url)
            page.open()
            page.js("document.activeElement.blur()")
            driver.find_element("tag name", "body").send_keys(Keys.TAB)
            reached = []
            for _ in range(60):
                focused = page.js("return document.activeElement.id")
                if focused in reached or (not focused and reached):
                    break  # round again, or out of the page after its last control
                reached.append(focused)
                self.assertTrue(focused, "a control without a name has the focus")
                problems = page.js("""
                    const inView = (e) => {
                      const r = e.getBoundingClientRect();
                      if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth)
                        return false;
                      const hit = document.elementFromPoint((r.left + r.right) / 2,
                                                            (r.top + r.bottom) / 2);
                      return hit === e || e.contains(hit);
                    };
                    return ['eDuree', 'eDateFin', document.activeElement.id].filter(
                        (id) => !inView(document.getElementById(id)));""")
                self.assertEqual(problems, [], f"with the focus on {focused}")
                driver.switch_to.active_element.send_keys(Keys.TAB)
            # Every control of the page was reached.
            self.assertEqual(sorted(reached), sorted(page.js(
                "return Array.from(document.querySelectorAll('input, select, button, a.skip'))"
                ".filter((e) => e.offsetParent !== null && !e.disabled).map((e) => e.id)")))


class LayoutShiftTest(unittest.TestCase):
    def test_first_visit_does_not_shift(self):
        server, url = start_server()
        try:
            sizes = [(PHONE, "en-US,en"), ((1366, 768), "en-US,en"), (PHONE, "fr-FR,fr"),
                     ((1366, 768), "fr-FR,fr"), (PHONE, "de-DE,de"), ((1366, 768), "de-DE,de")]
            for (width, height), languages in sizes:
                with self.subTest(width=width, languages=languages):
                    driver = start_browser(width, height, languages)
                    try:
                        emulate(driver, width, height)
                        driver.get(url + "warm-up")  # a refused request: the profile starts
                        page = Page(driver, url)
                        page.open()
                        time.sleep(1)
                        shift = page.js("""
                            return new Promise((resolve) => {
                              new PerformanceObserver((list) => resolve(list.getEntries()
                                  .filter((e) => !e.hadRecentInput)
                                  .reduce((sum, e) => sum + e.value, 0)))
                                .observe({type: 'layout-shift', buffered: true});
                              setTimeout(() => resolve(0), 500);
                            });""")
                        self.assertLessEqual(shift, 0.01)
                    finally:
                        driver.quit()
        finally:
            server.terminate()
            server.wait()


class ChartTest(unittest.TestCase):
    def test_chart_reads_and_compares(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            sizes = set()
            for width, height in (PHONE, (768, 900), DESKTOP):
                emulate(driver, width, height)
                page.open()
                page.choose("csPINePeriode", 3)
                rows = page.js("""
                    return Array.from(document.querySelectorAll('#chartPeriods tbody tr'), (r) => ({
                      period: r.cells[0].textContent, duration: r.cells[1].textContent,
                      current: r.getAttribute('aria-current'),
                      mark: getComputedStyle(r.cells[0], '::before').content,
                      weight: getComputedStyle(r).fontWeight,
                      seconds: Number(r.dataset.seconds),
                      bar: r.querySelector('.bar span').getBoundingClientRect().width,
                      size: getComputedStyle(r.cells[1]).fontSize}));""")
                table = {int(p): d for p, d in
                         [(r["period"].split()[0], r["duration"]) for r in rows]}
                self.assertEqual(list(table), PERIODS)
                expected = capacity_result(["--period", "60"])["duration"]
                self.assertEqual(table[60], expected)
                for row in rows:
                    chosen = row["period"] == "60 s"
                    self.assertEqual(row["current"], "true" if chosen else None)
                    # Not by colour alone: a sign before the period and bold text.
                    self.assertEqual(row["mark"] not in ("none", "normal", ""), chosen)
                    self.assertEqual(row["weight"] == "700", chosen)
                    sizes.add(row["size"])
                # A linear scale: each bar's share of the longest is its duration's share.
                longest = max(rows, key=lambda r: r["seconds"])
                for row in rows:
                    self.assertAlmostEqual(row["bar"] / longest["bar"],
                                           row["seconds"] / longest["seconds"], delta=0.03)
            self.assertEqual(len(sizes), 1, f"text sizes {sizes}")
            # The table's name and description reach the accessibility tree.
            tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
            tables = [n for n in tree if n.get("role", {}).get("value") == "table"]
            self.assertEqual(len(tables), 1)
            self.assertEqual(tables[0]["name"]["value"], "Duration for each period")
            cells = {n["name"]["value"] for n in tree
                     if n.get("role", {}).get("value") in ("rowheader", "cell", "gridcell")
                     and "name" in n}
            self.assertTrue({f"{p} s" for p in PERIODS} <= cells)


class AddressTest(unittest.TestCase):
    def change_everything(self, page):
        steps = [lambda: page.choose("cbLangue", 2), lambda: page.click("bChangerDeType"),
                 lambda: page.click("cbURMS"), lambda: page.click("cbW"),
                 lambda: page.click("cbFrequence"), lambda: page.click("cbHarm1"),
                 lambda: page.type("csPINeHarm1low", "3"), lambda: page.type("csPINeHarm1high", "40"),
                 lambda: page.click("cbHarm1OddOnly"), lambda: page.click("cbHarm2"),
                 lambda: page.type("csPINeHarm2high", "9"),
                 lambda: page.choose("cbCABLAGE", 1), lambda: page.choose("cbVersion", 0),
                 lambda: page.choose("csPINePeriode", 4),
                 lambda: page.slide("sbProportion", *[Keys.RIGHT] * 7),
                 lambda: page.type("EDateDebut", "28/02/08 12:00:00"),
                 lambda: page.type("forDays", "100")]
        addresses = [page.driver.current_url]
        for step in steps:
            step()
            # The address is rewritten once the results are shown.
            WebDriverWait(page.driver, 2).until(lambda d: d.current_url != addresses[-1])
            addresses.append(page.driver.current_url)
        return addresses[1:]

    def test_address_keeps_the_settings(self):
        server, url = start_server()
        driver = start_browser()
        try:
            page = Page(driver, url)
            page.open()
            history = page.js("return history.length")
            addresses = self.change_everything(page)
            # Every change rewrote the address, and none added a history entry.
            self.assertEqual(len(set(addresses)), len(addresses))
            self.assertEqual(page.js("return history.length"), history)
            page.click("EDateDebut")  # leaves the last rank field
            address = driver.current_url
            wanted = snapshot(page)
            self.assertEqual(wanted["lang"], "de")
            self.assertEqual(wanted["eDuree"], capacity_result(
                ["--lang", "de", "--type", "K304", "--record", "URMS,W", "--harm1", "3:40:odd",
                 "--harm2", "0:9", "--wiring", "two", "--firmware", "1.4", "--period", "120",
                 "--used", "7", "--start", "28/02/08 12:00:00"])["duration"])
            wait_for_service_worker(page)
            # Opened in a new browser: the same settings and results.
            other = start_browser()
            try:
                other_page = Page(other, address)
                other_page.open()
                self.assertEqual(snapshot(other_page), wanted)
            finally:
                other.quit()
            # Opened offline, from the service worker.
            server.terminate()
            server.wait()
            page.js("location.href = arguments[0]", address)
            page.wait_ready()
            self.assertEqual(snapshot(page), wanted)
        finally:
            driver.quit()
            if server.poll() is None:
                server.terminate()
                server.wait()

    def test_language_from_the_browser_unless_the_address_says(self):
        server, url = start_server()
        try:
            for preferred, address, expected in (("de-DE,de", "", "de"), ("fr-CA", "", "fr"),
                                                 ("es-ES,es", "", "en"),
                                                 ("es-ES,de-CH", "", "de"),
                                                 ("de-DE,de", "?lang=fr", "fr")):
                with self.subTest(preferred=preferred, address=address):
                    driver = start_browser(languages=preferred)
                    try:
                        page = Page(driver, url + address)
                        page.open()
                        self.assertEqual(page.js("return navigator.languages.join(',')"),
                                         preferred)
                        self.assertEqual(page.js("return document.documentElement.lang"),
                                         expected)
                        self.assertEqual(page.js("return cbLangue.selectedIndex"),
                                         ["fr", "en", "de"].index(expected))
                        self.assertIn(f"lang={expected}", driver.current_url)
                    finally:
                        driver.quit()
        finally:
            server.terminate()
            server.wait()


class WholeTextsTest(unittest.TestCase):
    def test_every_list_item_reads_whole(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            for width, height in (PHONE, DESKTOP):
                emulate(driver, width, height)
                for language in ("fr", "en", "de"):
                    page.driver.get(f"{url}?lang={language}")
                    page.wait_ready()
                    cut = page.js("""
                        const canvas = document.createElement('canvas').getContext('2d');
                        const cut = [];
                        for (const select of document.querySelectorAll('select')) {
                          const style = getComputedStyle(select);
                          canvas.font = style.font;
                          // The room for the text: the box less its padding and its arrow.
                          const room = select.clientWidth - parseFloat(style.paddingLeft) -
                                       parseFloat(style.paddingRight) - 16;
                          for (const option of select.options) {
                            const needed = canvas.measureText(option.text).width;
                            if (needed > room) cut.push(`${select.id}: ${option.text}`);
                          }
                        }
                        return cut;""")
                    self.assertEqual(cut, [], f"at {width} px in {language}")


class PrintTest(unittest.TestCase):
    def test_one_a4_page_with_settings_and_results(self):
        with served() as url, browser() as driver:
            page = Page(driver, url)
            for language in ("de", "fr", "en"):
                page.driver.get(f"{url}?lang={language}")
                page.wait_ready()
                page.click("cbHarm1")
                pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {
                    "paperWidth": 210 / 25.4, "paperHeight": 297 / 25.4,
                    "preferCSSPageSize": True})["data"])
                pages = len(re.findall(rb"/Type\s*/Page[^s]", pdf))
                self.assertEqual(pages, 1, f"printed pages in {language}")
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
                shown = page.js("""
                    return ['calculator', 'results', 'eDuree', 'eDateFin', 'EDateDebut',
                            'quantities', 'harmonics', 'recording', 'device', 'lDateDebutFormat',
                            'chartPeriods', 'periodForDays'].filter(
                        (id) => document.getElementById(id).getClientRects().length > 0);""")
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
                self.assertEqual(len(shown), 12, shown)
