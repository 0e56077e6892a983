#!/usr/bin/python3
"""The web view with a running clock and on several screens, in headless
Chromium (Debian's, by selenium).

The course's ROM counter runs free with a page open: a script call into the
page returns within 200 ms, and F8 sent by the page is drawn there within
500 ms, on the page's own clock (bounds generous for a loaded machine; the
bench measures the real figures), while
the page draws no more than it is sent and receives each pane's latest state
rather than its history.

The 1-bit ALU, idle: F8 shows the super probes at once, without the circuit
changing; a switch pressed twice leaves the drawing as it was, pixel for
pixel (a pane back at ZERO leaves nothing behind); two pages of different
sizes each keep their own, with one whole drawing each; a phone-sized page
(375 by 667 at scale 2) has no horizontal scroll, its key pad toggles a
switch, and so does a tap on the switch's icon; with no page open a signal
ends the run at once. With --web=0.0.0.0 the address printed is this
machine's, and a line says who can now drive the run.
Usage: live-browser-test.py ROM-COUNTER COURSE-FOLDER 1-BIT-ALU"""
import os, re, statistics, subprocess, sys, tempfile, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

rom_counter, course, alu = sys.argv[1:4]
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)

env = dict(os.environ)
env.pop("DISPLAY", None)
profiles = []

def browser(width, height, mobile=None):
    profile = tempfile.TemporaryDirectory()
    profiles.append(profile)
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile.name, "--window-size=%d,%d" % (width, height)]:
        options.add_argument(flag)
    if mobile:
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": mobile})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

def start(program, cwd=None):
    run = subprocess.Popen([program, "--web"], env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    url = re.search(r"Open (\S+) in a web browser", run.stderr.readline()).group(1)
    return run, url

# The drawing's pixels in a level's colour (probes' panes, the super probes'
# tabs, the displays' segments), and a checksum of them all.
READ = """
    const c = document.getElementById('schematic');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const levels = new Set([0xf0fff0, 0x008000, 0xff8c00, 0xffebcd]);
    let coloured = 0, sum = 0;
    for (let i = 0; i < d.length; i += 4) {
        const rgb = d[i] << 16 | d[i + 1] << 8 | d[i + 2];
        if (levels.has(rgb)) coloured++;
        sum = (sum * 31 + rgb) >>> 0;
    }
    return {coloured: coloured, sum: sum, size: [c.width, c.height], stats: window.webViewStats};
"""

def loaded(driver, url):
    driver.get(url)
    deadline = time.time() + 20
    while time.time() < deadline:
        if driver.execute_script("return window.webViewStats && window.webViewStats.frames > 0"):
            return True
        time.sleep(0.05)
    return False

def settled(driver):
    """The drawing once it has not changed for 0.4 s, or after 10 s."""
    last, since, deadline = None, time.time(), time.time() + 10
    while time.time() < deadline:
        r = driver.execute_script(READ)
        if last is None or r["sum"] != last["sum"]:
            last, since = r, time.time()
        elif time.time() - since > 0.4:
            break
        time.sleep(0.05)
    return last

drivers = []
runs = []
try:
    # ---- THE ROM COUNTER, ITS CLOCK RUNNING FREE ----
    run, url = start(rom_counter, cwd=course)
    runs.append(run)
    page = browser(1025, 711)
    drivers.append(page)
    check(loaded(page, url), "the ROM counter's page loads and draws")
    time.sleep(1)
    # The page keeps up: script calls are answered at once.
    took = []
    for _ in range(10):
        t = time.time()
        page.execute_script("return 1")
        took.append(time.time() - t)
        time.sleep(0.05)
    check(max(took) < 0.2, "a script call into the page returns within 200 ms: %s" %
          ", ".join("%.0f" % (1000 * t) for t in took))
    # It is sent what changed as it is now, paced by what it drew: a busy
    # clock's run sends it fewer messages than frames it could draw.
    a = page.execute_script("return Object.assign({}, window.webViewStats)")
    time.sleep(2)
    b = page.execute_script("return Object.assign({}, window.webViewStats)")
    messages, frames = b["messages"] - a["messages"], b["frames"] - a["frames"]
    rate = (b["bytes"] - a["bytes"]) / 2
    check(0 < messages and frames <= messages and b["wholes"] == 1,
          "the page draws what it is sent, one whole drawing: %r" % b)
    check(rate < 200000, "a running clock costs the page %.0f bytes a second, not megabytes" % rate)
    # F8: the super probes' tabs take their levels' colours, in the page
    # within 500 ms of the key: F8 pressed on the key pad as the page sends
    # a key, and the time until the page has drawn the repaint it causes, on
    # the page's own clock (the run repaints only for a key).
    before = max(page.execute_script(READ)["coloured"] for _ in range(5))
    sent = page.execute_script("""
        const t = performance.now();
        document.querySelector("button[data-send='f 8']").click();
        return t;
    """)
    shown, deadline = None, time.time() + 5
    while time.time() < deadline:
        drawn = page.execute_script("return window.webViewStats.repaintAt")
        if drawn > sent:
            shown = (drawn - sent) / 1000
            break
        time.sleep(0.01)
    print("F8 showed after %s ms; %.0f bytes a second, %d messages and %d frames in 2 s"
          % (None if shown is None else round(1000 * shown), rate, messages, frames))
    check(shown is not None and shown < 0.5,
          "F8 shows in the page of a running clock within 500 ms: %s" % shown)
    after = min(page.execute_script(READ)["coloured"] for _ in range(3))
    check(after > before + 200, "F8 fills the super probes' tabs: %d, then %d level-coloured pixels"
          % (before, after))
    page.quit()
    drivers.remove(page)
    run.terminate()
    check(run.wait(timeout=10) == 128 + 15, "the ROM counter ends on a signal with 128 + 15")

    # ---- THE 1-BIT ALU, IDLE ----
    run, url = start(alu)
    runs.append(run)
    big = browser(1025, 900)
    drivers.append(big)
    check(loaded(big, url), "the ALU's page loads")
    start_state = settled(big)

    # F8 at once: the run is idle, nothing else changes.
    view = big.find_element(By.ID, "view")
    view.send_keys("\ue038")
    deadline, r = time.time() + 2, None
    while time.time() < deadline:
        r = big.execute_script(READ)
        if r["coloured"] > start_state["coloured"] + 200:
            break
        time.sleep(0.05)
    check(r["coloured"] > start_state["coloured"] + 200,
          "F8 fills the tabs of an idle run at once: %d, then %d level-coloured pixels"
          % (start_state["coloured"], r["coloured"]))
    view.send_keys("\ue038")
    check(settled(big)["sum"] == start_state["sum"], "F8 again takes the super probes away")

    # A switch and back: through XXX to ONE and again to ZERO, and every
    # pixel is as it was.
    view.send_keys("a")
    after_a = settled(big)
    check(after_a["sum"] != start_state["sum"], "the key a changes the drawing")
    view.send_keys("a")
    check(settled(big)["sum"] == start_state["sum"],
          "the key a twice leaves the drawing as it was, no pixel behind")

    # Two pages, two sizes: each shows the run's one drawing in its own room.
    VIEW = """
        const v = document.getElementById('view'), a = document.getElementById('area');
        return {view: [v.width, v.height], room: [a.clientWidth, a.clientHeight],
                scroll: [document.documentElement.scrollWidth, document.documentElement.clientWidth,
                         document.documentElement.scrollHeight, document.documentElement.clientHeight],
                wholes: window.webViewStats.wholes};
    """
    small = browser(700, 500)
    drivers.append(small)
    check(loaded(small, url), "a second page loads")
    time.sleep(0.5)
    v_big, v_small = big.execute_script(VIEW), small.execute_script(VIEW)
    check(v_big["view"] != v_small["view"], "the two pages' views differ: %r %r" % (v_big, v_small))
    for name, d, v in [("the first", big, v_big), ("the second", small, v_small)]:
        check(v["view"] == v["room"] and v["scroll"][0] == v["scroll"][1] and
              v["scroll"][2] == v["scroll"][3] and v["wholes"] == 1,
              "%s page fills its own room without scroll bars, one whole drawing: %r" % (name, v))
        check(settled(d)["size"] == [1025, 825], "%s page has the run's drawing" % name)
    small.set_window_size(600, 450)
    time.sleep(0.5)
    v_after = big.execute_script(VIEW)
    check(v_after == v_big, "resizing the second page leaves the first as it was: %r %r"
          % (v_big, v_after))
    check(small.execute_script(VIEW)["wholes"] == 1, "a resize needs no whole drawing")
    small.quit()
    drivers.remove(small)

    # A phone: no horizontal scroll; the key pad's a and a tap on the
    # switch's icon each toggle the switch.
    phone = browser(400, 700, {"width": 375, "height": 667, "pixelRatio": 2.0})
    drivers.append(phone)
    check(loaded(phone, url), "the page loads on a phone")
    v = phone.execute_script(VIEW)
    check(v["scroll"][0] <= v["scroll"][1] == 375 and v["view"][0] == 2 * v["room"][0],
          "a phone's page fits its width, crisp at its pixel ratio: %r" % v)
    base = settled(phone)["sum"]
    phone.find_element(By.XPATH, "//button[@data-send='c 97']").click()
    check(settled(phone)["sum"] == after_a["sum"], "the key pad's a toggles the switch")
    # The switch's icon, where the page shows it: a tap there presses a.
    where = phone.execute_script("""
        const r = document.getElementById('view').getBoundingClientRect();
        const p = window.webViewStats.place;
        return [r.left + p.panX, r.top + p.panY, p.scale];
    """)
    tile = phone.execute_script("""
        const b = document.querySelector("#circuit-keys button[data-send='c 97']");
        return b ? b.dataset.tile || null : null;
    """)
    check(tile is not None, "the key pad knows where the switch a is drawn")
    if tile:
        x, y, w, h = map(int, tile.split())
        cx = where[0] + (x + w / 2) * where[2]
        cy = where[1] + (y + h / 2) * where[2]
        for kind in ["touchStart", "touchEnd"]:
            phone.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": cx, "y": cy}]})
        check(settled(phone)["sum"] == base, "a tap on the switch's icon toggles it back")
    phone.quit()
    drivers.remove(phone)
    time.sleep(0.5)
    t = time.time()
    run.terminate()
    check(run.wait(timeout=10) == 128 + 15, "the ALU ends on a signal with 128 + 15")
    check(time.time() - t < 0.5, "with no page open, at once: %.2f s" % (time.time() - t))

    # EVERY ADDRESS: the address to open is this machine's, and the run says
    # who else can now reach it.
    run = subprocess.Popen([alu, "--web=0.0.0.0:0"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    runs.append(run)
    lines = [run.stderr.readline(), run.stderr.readline()]
    check(re.fullmatch(r"Open http://127\.0\.0\.1:\d+/\?token=[0-9a-f]{32} in a web browser\n", lines[0])
          and re.fullmatch(r"Listening on every address: anyone who can reach this machine on port "
                           r"\d+ and has the token can drive this run\.\n", lines[1]),
          "--web=0.0.0.0: the address to open and who can reach the run: %r" % lines)
    run.terminate()
    run.wait(timeout=10)
finally:
    for d in drivers:
        d.quit()
    for r in runs:
        if r.poll() is None:
            r.kill()
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
