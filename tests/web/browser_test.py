#!/usr/bin/env python3
"""A real browser on the web display: headless Chromium opens /now,
/standings and /kiosk of a server that records scripted heats, and sees the
times, the standings and the scene change without a reload. Names with
markup show as text.

    browser_test.py SERVER_PROGRAM

SERVER_PROGRAM prints "URL http://127.0.0.1:PORT/" and takes "next" and
"scene KEY" on its standard input. Exits 77 (skipped) only when Chromium,
its driver or Selenium is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("skipped: python3-selenium is not installed")
    sys.exit(SKIP)

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("skipped: chromium and chromium-driver are not installed")
    sys.exit(SKIP)

# The live channel delivers a change within a second; the browser's own
# polling and a busy test machine get a little more.
DEADLINE = 2.0


class Server:
    def __init__(self, program):
        self.process = subprocess.Popen(
            [program, "--port", "0"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("URL "):
            raise RuntimeError("the server did not start: " + line)
        self.url = line[4:]

    def command(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().split()

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.process.wait(timeout=10)


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=412,915",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(executable_path=DRIVER), options=options)


def live_text(driver):
    return driver.find_element(By.ID, "live").text


def open_page(driver, url):
    driver.get(url)
    # A value only this load of the page has: gone if the page reloads.
    driver.execute_script("window.velmoraLoad = 'first load';")
    WebDriverWait(driver, 5).until(
        lambda d: d.execute_script("return document.readyState") == "complete")


def wait_for(driver, predicate, what):
    start = time.monotonic()
    WebDriverWait(driver, DEADLINE, poll_frequency=0.02).until(predicate, what)
    elapsed = time.monotonic() - start
    assert driver.execute_script("return window.velmoraLoad") == "first load", \
        "the page reloaded"
    print("%s after %.0f ms" % (what, elapsed * 1000))


def main():
    server = Server(sys.argv[1])
    profile = tempfile.mkdtemp(prefix="velmora-browser-")
    driver = None
    try:
        driver = browser(profile)

        # /now: the times of each recorded heat appear.
        open_page(driver, server.url + "now")
        assert "Pack 7 Pinewood Derby" in live_text(driver)
        time.sleep(0.5)  # the live channel connects
        for _ in range(2):
            reply = server.command("next")
            assert reply[0] == "published", reply
            times = reply[2:]
            wait_for(driver, lambda d: all(t in live_text(d) for t in times),
                     "times %s on /now" % " ".join(times))
        # Markup in a name is text: shown as typed, never an element.
        open_page(driver, server.url + "heats")
        assert "<i>Zoom</i>" in live_text(driver)
        assert not driver.find_elements(By.CSS_SELECTOR, "#live i")

        # /standings: the order changes as heats are recorded.
        open_page(driver, server.url + "standings")
        time.sleep(0.5)
        before = live_text(driver)
        server.command("next")
        wait_for(driver, lambda d: live_text(d) != before, "standings changed")

        # /kiosk follows the scene the operator picks.
        open_page(driver, server.url + "kiosk")
        time.sleep(0.5)
        server.command("scene standings")
        wait_for(driver, lambda d: d.find_elements(By.CSS_SELECTOR, "#live .scene-standings"),
                 "kiosk on standings")
        server.command("scene podium")
        wait_for(driver, lambda d: d.find_elements(By.CSS_SELECTOR, "#live .scene-podium"),
                 "kiosk on the podium")
        print("browser test passed")
        return 0
    finally:
        if driver is not None:
            driver.quit()
        server.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
