#!/usr/bin/python3
"""The page in headless Chromium (Debian's, driven by selenium): it loads with
its token, draws the fixed drawing of web-fake-run by X's pixel rules, and
sends a key and a button back. With REFERENCE, a PPM picture of the same
drawing by Xlib (x-reference), every pixel of the canvas must match it.
Usage: browser-test.py WEB-FAKE-RUN [REFERENCE]"""
import re, subprocess, sys, tempfile, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)

run = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, bufsize=1)
url = re.fullmatch(r"Open (\S+) in a web browser\n", run.stderr.readline()).group(1)

profile = tempfile.TemporaryDirectory()
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile.name, "--window-size=800,600"]:
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get(url)
    for _ in range(100):  # the whole drawing arrives and is drawn in a frame
        if driver.title == "fake run -- web test":
            break
        time.sleep(0.1)
    check(driver.title == "fake run -- web test", "the title: %r" % driver.title)
    time.sleep(0.3)
    pixels = driver.execute_script("""
        const c = document.getElementById('schematic');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const at = (x, y) => '#' + [0, 1, 2].map(i => d[4 * (y * c.width + x) + i]
                                     .toString(16).padStart(2, '0')).join('');
        return {size: [c.width, c.height], points: arguments[0].map(p => at(p[0], p[1]))};
    """, POINTS := [
        (10, 10), (49, 29), (50, 29), (9, 10),          # the fill: 40 by 20 from (10, 10)
        (60, 10), (100, 30), (101, 30), (80, 20),       # the outline spans 41 by 21
        (0, 50), (100, 50), (101, 50), (50, 49),        # a thin line, both ends drawn
        (50, 59), (50, 60), (50, 58), (50, 61), (100, 60),  # the bold line: rows 59 and 60, butt end
        (140, 30), (121, 30), (119, 30),                # the green disc
        (10, 79), (39, 91), (40, 85), (10, 78),         # the text's background box
        (10, 81), (11, 85), (11, 84), (15, 85),         # H of the fixed font: stem, bar, gaps
        # Dashes: 4 on, 4 off, red by xor. The outline's 280 pixels end where
        # they began, and that pixel, on again, is exclusive-ored back to white.
        (221, 100), (223, 100), (224, 100), (228, 100), (220, 100),
        (50, 130), (50, 119), (150, 130),               # the clipped grey fill
    ])
    check(pixels["size"] == [400, 240], "the canvas takes the drawing's size: %r" % pixels["size"])
    white, black, red, green, grey = "#ffffff", "#000000", "#ff0000", "#00ff00", "#808080"
    expected = [red, red, white, white,
                black, black, white, white,
                black, black, white, white,
                black, black, white, white, white,
                green, green, white,
                white, white, white, white,
                black, black, white, white,
                red, red, white, red, white,
                grey, white, white]
    for p, want, got in zip(POINTS, expected, pixels["points"]):
        check(got == want, "pixel %r is %s, not %s" % (p, want, got))

    if len(sys.argv) > 2:
        reference = open(sys.argv[2], "rb").read()
        head = reference.split(b"\n", 3)
        width, height = map(int, head[1].split())
        reference = head[3]
        canvas_rgb = bytes.fromhex(driver.execute_script("""
            const c = document.getElementById('schematic');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let out = '';
            for (let i = 0; i < d.length; i += 4)
                for (let k = 0; k < 3; k++) out += d[i + k].toString(16).padStart(2, '0');
            return out;"""))
        wrong = [(i // 3 % width, i // 3 // width) for i in range(0, len(reference), 3)
                 if reference[i:i + 3] != canvas_rgb[i:i + 3]]
        # Where a part of an ellipse ends, X decides the last pixels with
        # arithmetic of its own: two of them a box may have otherwise.
        ends = [(110, 100, 31, 21), (110, 130, 31, 25)]
        inside = lambda p, b: b[0] <= p[0] <= b[0] + b[2] and b[1] <= p[1] <= b[1] + b[3]
        elsewhere = [p for p in wrong if not any(inside(p, b) for b in ends)]
        check(len(canvas_rgb) == len(reference) and not elsewhere,
              "%d pixels differ from X's, first %r" % (len(elsewhere), elsewhere[:40]))
        for b in ends:
            near = [p for p in wrong if inside(p, b)]
            check(len(near) <= 2, "the ends of the arc in %r differ from X's: %r" % (b, near))

    canvas = driver.find_element(By.ID, "view")
    canvas.click()
    canvas.send_keys("a")
    lines = [run.stdout.readline().strip() for _ in range(3)]  # press, release, the key
    check(lines[0].startswith("input 8 ") and lines[1].startswith("input 9 "),
          "a click gives a press and a release: %r" % lines)
    check(lines[2] == "input 1 97 0 0 1", "the key a reaches the run: %r" % lines[2])
    driver.find_element(By.XPATH, "//button[@data-send='f 10']").click()
    check(run.wait(timeout=30) == 0, "the toolbar's F10 ends the run with status 0")
finally:
    driver.quit()
    if run.poll() is None:
        run.kill()
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
