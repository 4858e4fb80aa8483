#!/usr/bin/env python3
"""The real program in a real browser.

velmora is started as an organiser would, `velmora --web-display
127.0.0.1:0 race.vsr`, with a race whose MicroWizard timer is velmora-timersim
on a pseudo-terminal. Its windows run on Qt's VNC platform: offscreen, with
a keyboard this test reaches from outside, on which it presses F5 (Start)
and Page Down (Next heat) as the operator does. Headless Chromium keeps /now
and then /standings open and sees every recorded heat's times and the
standings change without a reload.

    program_browser_test.py VELMORA VELMORA_CLI VELMORA_TIMERSIM

Exits 77 (skipped) only when Chromium, its driver or Selenium is missing.
"""
import json
import os
import queue
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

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

# Pushed within a second of the change; the browser's polling and a busy
# machine get a little more.
DEADLINE = 2.0
KEY_F5 = 0xFFC2
KEY_PAGE_DOWN = 0xFF56


class Lines:
    """A process's output lines, read on a thread of their own."""

    def __init__(self, stream):
        self.lines = queue.Queue()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, pattern, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                break
            match = re.search(pattern, line)
            if match:
                return match
        raise RuntimeError("no line matching %r within %s s" % (pattern, timeout))


class Keyboard:
    """The smallest VNC client: sends key presses to Qt's VNC platform."""

    def __init__(self, port):
        end = time.monotonic() + 20
        while True:
            try:
                self.socket = socket.create_connection(("127.0.0.1", port), timeout=5)
                break
            except OSError:
                if time.monotonic() > end:
                    raise
                time.sleep(0.1)
        version = self._read(12)
        if not version.startswith(b"RFB "):
            raise RuntimeError("not a VNC server: %r" % version)
        self.socket.sendall(b"RFB 003.003\n")
        if struct.unpack(">I", self._read(4))[0] != 1:  # no authentication
            raise RuntimeError("the VNC server wants authentication")
        self.socket.sendall(b"\x01")  # shared
        head = self._read(24)
        self._read(struct.unpack(">I", head[20:24])[0])  # the desktop's name

    def _read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.socket.recv(count - len(data))
            if not chunk:
                raise RuntimeError("the VNC server closed the connection")
            data += chunk
        return data

    def press(self, keysym):
        for down in (1, 0):
            self.socket.sendall(struct.pack(">BBxxI", 4, down, keysym))

    def close(self):
        self.socket.close()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def race_json(url):
    with urllib.request.urlopen(url + "api/race", timeout=5) as reply:
        return reply.read().decode("utf-8")


def lanes_with_cars(url):
    """The lanes (0-based) of the heat on show that have a car."""
    race = json.loads(race_json(url))
    on_show = race["onShow"]
    heat = race["rounds"][on_show["round"] - 1]["heats"][on_show["heat"] - 1]
    return [i for i, lane in enumerate(heat["lanes"]) if lane["car"] is not None]


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=412,915",
                     "--disable-background-networking", "--no-first-run",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(executable_path=DRIVER), options=options)


def live_text(driver):
    return driver.find_element(By.ID, "live").text


def shows_time(text, sent):
    """Whether `text` shows the time the timer sent, as Velmora writes it
    (no trailing zeros: 3.340 is 3.34)."""
    shown = sent.rstrip("0").rstrip(".")
    return re.search(r"(?<![\d.])%s(?!\d)" % re.escape(shown), text) is not None


def open_page(driver, url):
    driver.get(url)
    # A value only this load of the page has: gone if the page reloads.
    driver.execute_script("window.velmoraLoad = 'first load';")
    WebDriverWait(driver, 5).until(
        lambda d: d.execute_script("return document.readyState") == "complete")
    time.sleep(0.5)  # the live channel connects


def wait_for(driver, predicate, what):
    start = time.monotonic()
    try:
        WebDriverWait(driver, DEADLINE, poll_frequency=0.02).until(predicate, what)
    except Exception:
        print("the page shows:\n" + live_text(driver))
        raise
    elapsed = time.monotonic() - start
    assert driver.execute_script("return window.velmoraLoad") == "first load", \
        "the page reloaded"
    print("%s after %.0f ms" % (what, elapsed * 1000))


class RaceDay:
    def __init__(self):
        self.processes = []
        self.keyboard = None

    def start(self, velmora, cli, timersim, folder):
        self.timer = self._start([timersim, "--lanes", "4", "--seed", "11"], folder)
        self.timer_lines = Lines(self.timer.stdout)
        pty = self.timer_lines.wait_for(r"VELMORA_EXTRA_PORTS=(\S+)", 10).group(1)

        racers = os.path.join(folder, "racers.vrl")
        with open(racers, "w") as out:
            for i, (racer, car) in enumerate([
                    ("Ann Marie Smith", "Comet"), ("Bob Jones", "Blue Flash"),
                    ("Cara Diaz", "Rocket"), ("Dev Patel", "Thunder"),
                    ("Eve Moreau", "Speedy"), ("Finn O'Brien", "Lightning")]):
                out.write("RACER:%d\nRACERNAME:%s\nCARNAME:%s\nCARNUMBER:%d\n\n"
                          % (i + 1, racer, car, 101 + i))
        race = os.path.join(folder, "race.vsr")
        subprocess.run([cli, "new", "--lanes", "4", "--racer-list", racers,
                        "--timer", "MicroWizard", "--port", pty,
                        "--name", "Pack 7 Pinewood Derby", race],
                       check=True, capture_output=True, cwd=folder)

        env = dict(os.environ)
        vnc = free_port()
        env.update({"QT_QPA_PLATFORM": "vnc:size=1024x768:port=%d" % vnc,
                    "HOME": folder, "XDG_CONFIG_HOME": os.path.join(folder, "config"),
                    "XDG_DATA_HOME": os.path.join(folder, "data"),
                    "VELMORA_EXTRA_PORTS": pty})
        self.velmora = self._start([velmora, "--web-display", "127.0.0.1:0", race], folder,
                                   env)
        self.velmora_lines = Lines(self.velmora.stdout)
        self.url = self.velmora_lines.wait_for(r"^Web display: (http://\S+)", 30).group(1)
        # The main window shows after the splash and loads the race.
        end = time.monotonic() + 30
        while '"race":"Pack 7 Pinewood Derby"' not in race_json(self.url):
            if time.monotonic() > end:
                raise RuntimeError("the race never reached the web display")
            time.sleep(0.2)
        self.keyboard = Keyboard(vnc)

    def _start(self, command, folder, env=None):
        process = subprocess.Popen(command, cwd=folder, env=env, text=True,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.processes.append(process)
        return process

    def record_heat(self):
        """Start pressed, then the timer sends a heat: the times of the
        lanes that have a car and finished."""
        lanes = lanes_with_cars(self.url)
        self.keyboard.press(KEY_F5)
        time.sleep(0.5)  # the window opens the port
        self.timer.stdin.write("\n")
        self.timer.stdin.flush()
        sent = self.timer_lines.wait_for(r"^sent: (.*)", 5).group(1)
        times = re.findall(r"[A-H]=(\d+\.\d+)", sent)
        # 9.999 is the timer's "did not finish": no time to show.
        return [times[lane] for lane in lanes if times[lane] != "9.999"]

    def next_heat(self):
        self.keyboard.press(KEY_PAGE_DOWN)

    def close(self):
        if self.keyboard is not None:
            self.keyboard.close()
        for process in reversed(self.processes):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()


def main():
    velmora, cli, timersim = sys.argv[1:4]
    folder = tempfile.mkdtemp(prefix="velmora-program-browser-")
    day = RaceDay()
    driver = None
    try:
        day.start(velmora, cli, timersim, folder)
        driver = browser(os.path.join(folder, "profile"))

        # /now: the heat on show, then its times as the timer sends them.
        open_page(driver, day.url + "now")
        assert "Comet" in live_text(driver), live_text(driver)
        for heat in range(2):
            if heat > 0:
                day.next_heat()
            times = day.record_heat()
            assert times, "a heat without cars"
            wait_for(driver, lambda d: all(shows_time(live_text(d), t) for t in times),
                     "times %s on /now" % " ".join(times))

        # /standings: the order and the averages change with the next heat.
        open_page(driver, day.url + "standings")
        before = live_text(driver)
        day.next_heat()
        times = day.record_heat()
        wait_for(driver, lambda d: live_text(d) != before, "standings changed")
        assert '"raced":true' in race_json(day.url)
        print("program browser test passed")
        return 0
    finally:
        if driver is not None:
            driver.quit()
        day.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
