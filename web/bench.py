#!/usr/bin/python3
"""Benchmark of the calcul K306 web page in headless Chromium (not a test: it prints figures).

  web/bench.py [RUNS]      RUNS page loads of each kind (default 15); build-web/ must be built

Measures:
  - the first result shown: from navigation start to the end of the start-up sequence, when the
    duration and end date are written (the page's performance mark "k306-first-result"); on a
    first visit (new browser profile, nothing of the page cached; one refused request first
    starts the profile's network stack) and on later visits (from the service worker);
  - one input event to updated results: real clicks on a quantity box and real arrow keys on the
    used-memory range, timed in the page from the start of the event's dispatch and from the
    event's time stamp (when the browser received the input) to the end of the page's handler,
    in turn with the same input on a bare control that has no handler;
  - the transfer size of a first visit, and what each file weighs raw and compressed;
  - Lighthouse's scores on the phone profile (performance, accessibility, best practices, SEO),
    with Lighthouse from npm (installed into web/node_modules from web/package-lock.json) and
    Debian's chromium.
The visits alternate with visits of a bare page of the same bytes served the same way: the same
files, the same server and the same service worker, but a script that only fetches the engine's
module and page.js's bytes and writes a result, instead of running the engine: the floor this
browser and machine set.
"""

import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "tests"))
from test_page import (ROOT, SITE, Page, start_browser, start_server,  # noqa: E402
                       wait_for_service_worker)
from test_use import cached_files  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

FIRST_RESULT = "return performance.getEntriesByName('k306-first-result')[0].startTime"

# For each event of a kind on an element with an id: the time from the event's creation (its
# time stamp, when the browser received the input) and from the start of its dispatch (a
# capturing listener on the window, the first to run) to the moment every listener of the target
# has run (a bubbling listener on the window, the last to run).
TIMER = """
  window.k306Samples = {};
  let dispatched = 0;
  window.addEventListener(arguments[0], () => { dispatched = performance.now(); }, true);
  window.addEventListener(arguments[0], (e) => {
    const now = performance.now();
    const samples = (window.k306Samples[e.target.id] ??= {fromInput: [], fromDispatch: []});
    samples.fromInput.push(now - e.timeStamp);
    samples.fromDispatch.push(now - dispatched);
  });"""

# A check box and a range with no handler of the page, beside the page's own: the floor of what
# the browser takes for the same input.
BARE = """
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = 'bareBox';
  const range = document.createElement('input');
  range.type = 'range';
  range.id = 'bareRange';
  document.querySelector('#quantities .boxes').append(box, range);"""

# The bare page's script: as many bytes as page.js; it fetches what the page would run (the
# engine's module, through the same preload) and writes a result at once.
BARE_SCRIPT = """'use strict';
fetch('k306.wasm', {credentials: 'same-origin'}).then((r) => r.arrayBuffer()).then(() => {
  document.getElementById('eDuree').textContent = '12Days+03:14:04';
  document.body.dataset.ready = 'true';
  performance.mark('k306-first-result');
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');
});
"""


def median_ms(values):
    return f"{statistics.median(values):.3f} ms"


def bare_site(directory):
    """The page's files, served the same way, with a script of page.js's size that does not run
    the engine instead of page.js, and the service worker written for those files."""
    for path in SITE.iterdir():
        if path.is_file() and path.name != "page.js":
            shutil.copy(path, directory / path.name)
    size = (SITE / "page.js").stat().st_size
    script = BARE_SCRIPT + "//" + "-" * max(0, size - len(BARE_SCRIPT.encode()) - 3) + "\n"
    (directory / "bare.js").write_text(script, encoding="utf-8")
    html = (SITE / "index.html").read_text(encoding="utf-8")
    (directory / "index.html").write_text(html.replace('src="page.js"', 'src="bare.js"'),
                                          encoding="utf-8")
    files = [name.replace("page.js", "bare.js") for name in cached_files(SITE)]
    subprocess.run(["cmake", f"-DSITE={directory}", f"-DFILES={','.join(files)}",
                    f"-DTEMPLATE={ROOT / 'web' / 'page' / 'sw.js.in'}",
                    f"-DOUTPUT={directory / 'sw.js'}", "-P",
                    str(ROOT / "web" / "service_worker.cmake")], check=True)


def lighthouse(url):
    """Lighthouse's scores for the phone profile, from npm's Lighthouse and Debian's chromium."""
    web = ROOT / "web"
    if not (web / "node_modules" / ".bin" / "lighthouse").exists():
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=web, check=True,
                       stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as folder:
        report = Path(folder) / "report.json"
        subprocess.run([str(web / "node_modules" / ".bin" / "lighthouse"), url, "--quiet",
                        "--output=json", f"--output-path={report}",
                        "--only-categories=performance,accessibility,best-practices,seo",
                        "--chrome-flags=--headless=new --no-sandbox --disable-gpu"],
                       env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"}, check=True)
        result = json.loads(report.read_text(encoding="utf-8"))
    scores = {key: round(category["score"] * 100) for key, category in
              result["categories"].items()}
    audits = {key: result["audits"][key]["displayValue"] for key in
              ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
               "cumulative-layout-shift", "speed-index")}
    return scores, audits


def first_visit(url):
    driver = start_browser()
    try:
        # A request the server refuses starts the new profile's network stack and caches
        # without loading any file of the page.
        driver.get(url + "warm-up")
        page = Page(driver, url)
        page.open()
        return page.js(FIRST_RESULT), page.js("""
          const n = performance.getEntriesByType('navigation')[0];
          return [['index.html', n.transferSize]].concat(
            performance.getEntriesByType('resource').map(
              (r) => [r.name.split('/').pop(), r.transferSize]));""")
    finally:
        driver.quit()


def first_visits(url, bare_url, runs):
    """First visits of the page and of the bare page, in turn."""
    times, bare_times = [], []
    for _ in range(runs):
        time, transfer = first_visit(url)
        times.append(time)
        bare_times.append(first_visit(bare_url)[0])
    return times, bare_times, transfer


def later_visits(urls, runs):
    """Later visits of each page (its service worker in place), in turn."""
    drivers = [start_browser() for _ in urls]
    try:
        pages = [Page(driver, url) for driver, url in zip(drivers, urls)]
        for page in pages:
            page.open()
            wait_for_service_worker(page)
        times = [[] for _ in urls]
        for _ in range(runs):
            for page, kept in zip(pages, times):
                page.open()
                kept.append(page.js(FIRST_RESULT))
        return times
    finally:
        for driver in drivers:
            driver.quit()


def input_events(url, rounds):
    """Real clicks on cbURMS and on a bare check box (timed on the change event, which the page
    reports to the form), and real arrow keys on sbProportion and on a bare range, timed in turn
    so that both see the same load of the machine."""
    driver = start_browser()
    try:
        page = Page(driver, url)
        page.open()
        page.js(BARE)
        page.js(TIMER, "change")
        page.js(TIMER.replace("k306Samples = {}", "k306Keys = {}").replace(
            "window.k306Samples[", "window.k306Keys["), "input")
        boxes = [page.element("cbURMS"), page.element("bareBox")]
        ranges = [page.element("sbProportion"), page.element("bareRange")]
        for i in range(rounds):
            for box in boxes:
                ActionChains(driver).click(box).perform()
            for slider in ranges:
                slider.send_keys(Keys.RIGHT if i % 2 == 0 else Keys.LEFT)
        return page.js("return window.k306Samples"), page.js("return window.k306Keys")
    finally:
        driver.quit()


def main(argv):
    runs = int(argv[1]) if len(argv) > 1 else 15
    server, url = start_server()
    with tempfile.TemporaryDirectory() as bare:
        bare_site(Path(bare))
        bare_server, bare_url = start_server(Path(bare))
        try:
            first, bare_first, transfer = first_visits(url, bare_url, runs)
            later, bare_later = later_visits([url, bare_url], runs)
            clicks, keys = input_events(url, 100)
            scores, audits = lighthouse(url)
        finally:
            for process in (server, bare_server):
                process.terminate()
                process.wait()

    print(f"first result shown after navigation start, median of {runs}:")
    print(f"  first visit (new profile)      {median_ms(first)}  (min {min(first):.1f}, "
          f"max {max(first):.1f})")
    print(f"  bare page, first visit         {median_ms(bare_first)}  (min "
          f"{min(bare_first):.1f}, max {max(bare_first):.1f}), timed in turn with the above")
    print(f"  later visit (service worker)   {median_ms(later)}  (min {min(later):.1f}, "
          f"max {max(later):.1f})")
    print(f"  bare page, later visit         {median_ms(bare_later)}  (min "
          f"{min(bare_later):.1f}, max {max(bare_later):.1f}), timed in turn with the above")
    print(f"  ratio to the bare page: first visit "
          f"{statistics.median(first) / statistics.median(bare_first):.2f}, later visit "
          f"{statistics.median(later) / statistics.median(bare_later):.2f}")
    print("one input event to updated results, median (the bare control in brackets):")
    for title, samples, ours, bare in (("click on cbURMS", clicks, "cbURMS", "bareBox"),
                                       ("arrow key on sbProportion", keys, "sbProportion",
                                        "bareRange")):
        for measure, words in (("fromDispatch", "from dispatch"), ("fromInput", "from input")):
            print(f"  {title}, {words}: {median_ms(samples[ours][measure])} "
                  f"({median_ms(samples[bare][measure])}, "
                  f"{len(samples[ours][measure])} events)")
    total = sum(size for _, size in transfer)
    print(f"transfer size of a first visit: {total} bytes in {len(transfer)} responses")
    print("files of build-web/ (raw / gzip -9):")
    raw_total = gz_total = 0
    for path in sorted(p for p in SITE.iterdir() if p.is_file()):
        data = path.read_bytes()
        packed = len(gzip.compress(data, 9))
        raw_total += len(data)
        gz_total += packed
        print(f"  {path.name:22} {len(data):7} {packed:7}")
    print(f"  {'total':22} {raw_total:7} {gz_total:7}")
    print("Lighthouse, phone profile: " +
          ", ".join(f"{key} {value}" for key, value in scores.items()))
    print("  " + ", ".join(f"{key} {value}" for key, value in audits.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
