#!/usr/bin/python3
"""The page in chromium: its panel of what to type and of the 1988 limits, with the link to the
section page and back; both worked examples typed as keys, one after the other in the same
page (the second after the key that starts a new run), their archives read back through
window.morvArchive and compared byte for byte with the golden files, and kept by the browser
across a reload of the page.

Usage: end_to_end.py SITE SOURCE     SITE the built page, SOURCE the source tree
       end_to_end.py SITE SOURCE --figures
                                     also prints the load time and the time the dialogue
                                     worked, for the notes on the browser build
"""

import base64
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

CIRCULAR = ("PENDIO.ARC", "circular/golden/worked_example.txt",
            ["PENDIO.ARC", "Pendio di prova", "0.07", "1", "10", "5", "18000", "30", "10000",
             "2", "3", "12", "5", "-1", "n"])
DRY_SECTIONS = [["1", "0", "10", "10", "", "20000", "30", "10000", "0"],
                ["2", "5", "8", "4", "", "20000", "30", "10000", "0"],
                ["3", "10", "5", "1", "", "20000", "30", "10000", "0"],
                ["4", "15", "2", "1.5", "", "20000", "30", "10000", "0"],
                ["5", "18", "2", "2", "", "20000", "30", "10000", "0"]]
GENERAL = ("BISHOP.TXT", "general/golden/worked_example.txt",
           ["BISHOP.TXT", "Verifica di prova", "0.07", "2", "5"] +
           [field for section in DRY_SECTIONS for field in section] + ["0", "N", "N"])
# How long the page may take to do what is asked: far more than it needs, so that only a page
# that never gets there fails.
PATIENCE_SECONDS = 60


def start_server(site, source):
    server = subprocess.Popen(
        [sys.executable, os.path.join(source, "web", "serve.py"), "--port", "0", "--directory",
         site, "--quiet"], stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_answering(command, port, log, what):
    """Starts `command` and waits until it answers at 127.0.0.1:`port`."""
    process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + PATIENCE_SECONDS
    while time.monotonic() < deadline and process.poll() is None:
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return process
        time.sleep(0.05)
    process.kill()
    process.wait()
    raise AssertionError(f"{what} never answered at 127.0.0.1:{port}")


def start_browser(profile, log):
    """chromium and chromedriver, each started here and reached at 127.0.0.1, never at
    "localhost", which a minimal system without /etc/hosts does not resolve: selenium's own
    service and chromedriver's own start of the browser both connect by that name.
    Returns the processes and the driven browser."""
    browser_port = free_port()
    chromium = start_answering(
        [shutil.which("chromium") or "/usr/bin/chromium", "--headless", "--disable-gpu",
         "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
         "--window-size=1024,900",
         # Containers often give /dev/shm only a few megabytes.
         "--disable-dev-shm-usage",
         # Without its sandbox: Chromium refuses to start inside it as root, and an ordinary
         # user needs user namespaces or the chromium-sandbox package for it. The browser
         # opens only the page this test serves from the build, at 127.0.0.1.
         "--no-sandbox",
         "--remote-debugging-address=127.0.0.1", f"--remote-debugging-port={browser_port}",
         "about:blank"], browser_port, log, "chromium")
    driver_port = free_port()
    try:
        driver = start_answering(
            [shutil.which("chromedriver") or "/usr/bin/chromedriver", f"--port={driver_port}"],
            driver_port, log, "chromedriver")
    except AssertionError:
        chromium.kill()
        chromium.wait()
        raise
    options = webdriver.ChromeOptions()
    options.debugger_address = f"127.0.0.1:{browser_port}"
    browser = webdriver.Remote(command_executor=f"http://127.0.0.1:{driver_port}",
                               options=options)
    return [chromium, driver], browser


def wait_for_state(browser, wanted):
    deadline = time.monotonic() + PATIENCE_SECONDS
    while time.monotonic() < deadline:
        state = browser.execute_script("return window.morvPage ? window.morvPage.state : null")
        if state == wanted:
            return
        time.sleep(0.05)
    status = browser.execute_script("return document.getElementById('status').textContent")
    raise AssertionError(f"the page never reached the state {wanted!r} (status: {status!r})")


def archive_of(browser, name):
    """The archive's bytes as the page gives them, or None."""
    text = browser.execute_script(
        "const bytes = window.morvArchive(arguments[0]);"
        "if (!bytes) return null;"
        "let text = ''; for (const b of bytes) text += String.fromCharCode(b);"
        "return btoa(text);", name)
    return None if text is None else base64.b64decode(text)


def keep_archives(browser):
    """Waits until the archives are in the browser's storage."""
    browser.set_script_timeout(PATIENCE_SECONDS)
    browser.execute_async_script("window.morvPage.syncing.then(arguments[arguments.length - 1])")


def type_example(browser, answers):
    canvas = browser.find_element(By.ID, "page")
    canvas.send_keys("".join(answer + Keys.ENTER for answer in answers))
    wait_for_state(browser, "ended")


def start_new_run(browser):
    """The key that starts a new run, pressed once the end's pause for keys typed ahead is over
    (a key within it is dropped, as the window drops it)."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while browser.execute_script("return performance.now() < window.morvPage.keysFrom"):
        if time.monotonic() > deadline:
            raise AssertionError("the end of the run never took keys")
        time.sleep(0.05)
    browser.find_element(By.ID, "page").send_keys(Keys.SPACE)


def limit_of(source, header, name):
    """The value of a limit of the dialogue, as its header declares it."""
    with open(os.path.join(source, header), encoding="utf-8") as file:
        found = re.search(rf"{name} = ([0-9.]+);", file.read())
    return found.group(1)


def check_guide(browser, url, source, failures):
    """The panel says what the dialogue expects and where the 1988 program stops a user, with
    the limits the program itself refuses beyond, and links to the section page, which links
    back and starts from the README's example case."""
    guide = browser.find_element(By.ID, "guide").text
    highest = limit_of(source, "core/circular_tables.h", "kHighestSlope")
    slices = limit_of(source, "core/circular_tables.h", "kMostSlices")
    sections = limit_of(source, "core/section_table.h", "kMostSections")
    wanted = ["punto", "virgola", "0.07", "virgolette", "Invio", "Esc",
              "Ricominciare da capo", "ALTRO CERCHIO DI PROVA,S/N",
              "*** ALTRA SUPERFICIE DI PROVA, S/N", "Ctrl+C", "Ctrl+Pausa",
              "un tasto qualsiasi lo fa ricominciare",
              f"Dislivello max ammesso = {highest} m",
              f"Valori non ammissibili: n.Strisce > {slices}", "Raggio troppo piccolo !",
              f"Valori non ammissibili: n.Sezioni > {sections}"]
    for text in wanted:
        if text not in " ".join(guide.split()):
            failures.append(f"the panel does not say {text!r}")
    # What a page shows until its program has loaded, when the status is replaced.
    with urllib.request.urlopen(url) as answer:
        found = re.search(r'<div id="status">(.*?)</div>', answer.read().decode("utf-8"), re.S)
    status = found.group(1) if found else None
    if not status or "morv.wasm" not in status or "risposte" not in status:
        failures.append(f"the text shown while loading does not say what loads: {status!r}")
    link = browser.find_element(By.ID, "section-link").get_attribute("href")
    with urllib.request.urlopen(link) as answer:
        section_page = answer.read().decode("utf-8")
    if 'href="index.html"' not in section_page:
        failures.append("the section page does not link back to the dialogue")
    browser.get(link)
    with open(os.path.join(source, "docs", "section-example.toml"), encoding="utf-8") as file:
        example = file.read()
    shown = browser.find_element(By.ID, "case").get_attribute("value")
    if shown != example:
        failures.append("the section page does not start from docs/section-example.toml")
    browser.get(url)


def check(failures, what, actual, expected):
    if actual != expected:
        shown = "missing" if actual is None else f"{len(actual)} bytes"
        failures.append(f"{what}: {shown}, the golden file has {len(expected)} bytes")


def run(site, source, figures):
    failures = []
    golden = {}
    for name, golden_file, _ in (CIRCULAR, GENERAL):
        with open(os.path.join(source, "tests", golden_file), "rb") as file:
            golden[name] = file.read()
    profile = tempfile.mkdtemp(prefix="morv-chromium-")
    server, url = start_server(site, source)
    browser = None
    processes = []
    log = tempfile.TemporaryFile()
    try:
        processes, browser = start_browser(profile, log)
        browser.get(url)
        check_guide(browser, url, source, failures)
        for name, _, answers in (CIRCULAR, GENERAL):
            if name != CIRCULAR[0]:
                # The second example runs in the same page, after the key that starts a new
                # run: nothing of the first run may be left in the second.
                start_new_run(browser)
            wait_for_state(browser, "waiting")
            if figures:
                shown = browser.execute_script("return window.morvPage.shownAt")
                print(f"page loaded and the title screen up after {shown:.0f} ms")
            type_example(browser, answers)
            if figures:
                work = browser.execute_script("return window.morvPage.workMs")
                print(f"{name}: the dialogue worked {work:.1f} ms between the keys")
            check(failures, f"{name} just written", archive_of(browser, name), golden[name])
            keep_archives(browser)
            buttons = browser.find_elements(By.CSS_SELECTOR, f"button[data-archive='{name}']")
            if len(buttons) != 1:
                failures.append(f"{name}: {len(buttons)} download buttons on the page, not 1")
        # A new visit finds both archives in the browser's storage, as they were written.
        browser.get(url)
        wait_for_state(browser, "waiting")
        for name in golden:
            check(failures, f"{name} after a reload", archive_of(browser, name), golden[name])
    finally:
        if browser:
            browser.quit()
        for process in reversed(processes):
            process.terminate()
            process.wait()
        log.close()
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--figures"):
        print(__doc__)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2], len(sys.argv) == 4))
