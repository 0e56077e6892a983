#!/usr/bin/python3
"""The web view's timings in headless Chromium (Debian's, by selenium):

  first picture   from the start of a run with --web to the frame in which
                  the page has drawn its first whole drawing (the browser is
                  up and waiting beforehand; the page is opened as soon as
                  the run writes its address);
  key to pane     on the 1-bit ALU, from the key a pressed in the page to the
                  frame in which z's pane shows the new level (median and
                  largest of 20 presses).

Usage: web-latency.py BUILD-DIR [GATES...]
  BUILD-DIR holds circuits/1-bit-ALU and bench/bench-web-scale; each GATES
  is a size for bench-web-scale (10000 and 100000 when none is given).
Prints a Markdown table. A measurement, not a test: nothing here passes or
fails."""
import os, re, statistics, subprocess, sys, tempfile, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

build = sys.argv[1]
sizes = [int(n) for n in sys.argv[2:]] or [10000, 100000]
alu = os.path.join(build, "circuits", "1-bit-ALU")
scale = os.path.join(build, "bench", "bench-web-scale")
work = tempfile.TemporaryDirectory()

profile = tempfile.TemporaryDirectory()
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile.name, "--window-size=1025,900"]:
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
driver.set_script_timeout(600)
driver.get("about:blank")

# Resolves with the wall-clock time of the first animation frame after the
# page's title has arrived: the title comes with the whole drawing, which
# the page draws in one frame.
FIRST_PICTURE = """
    const done = arguments[arguments.length - 1];
    const look = () => document.title !== 'Tessarel' ? done(Date.now()) : requestAnimationFrame(look);
    requestAnimationFrame(look);
"""

def start(program, env=None):
    t0 = time.time()
    run = subprocess.Popen([program, "--web"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    url = re.search(r"Open (\S+) in a web browser", run.stderr.readline()).group(1)
    driver.get(url)
    drawn = driver.execute_async_script(FIRST_PICTURE) / 1000.0
    return run, drawn - t0

def stop(run):
    run.terminate()
    run.wait(timeout=60)

rows = []
env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
# Once to warm the browser up (its first page costs it more than any run).
stop(start(alu, env)[0])
run, first = start(alu, env)
rows.append(("1-bit ALU (21 components)", first))

# z's pane: the one that the picture (--svg) of the same size shows turning
# from ZERO to ONE after a press of a.
size = driver.execute_script("const c = document.getElementById('schematic'); return [c.width, c.height];")
def fills(script=None):
    svg = os.path.join(work.name, "p.svg")
    args = [alu, "-X", "-g", "%dx%d" % tuple(size), "--svg=" + svg]
    if script:
        open(os.path.join(work.name, "s.test"), "w").write(script)
        args.append("--test=" + os.path.join(work.name, "s.test"))
    subprocess.run(args, env=env, capture_output=True, check=True)
    return {(int(m[1]) + int(m[3]) // 2, int(m[2]) + int(m[4]) // 2): m[5].lower() for m in re.finditer(
        r'<rect x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)" fill="(#[0-9A-Fa-f]{6})"', open(svg).read())}
before, after = fills(), fills("100 press a\n200 expect z ONE\n")
z = [p for p, c in after.items() if c == "#008000" and before.get(p) == "#f0fff0"][0]

KEY_TO_PANE = """
    const [x, y, want] = arguments, done = arguments[arguments.length - 1];
    const ctx = document.getElementById('schematic').getContext('2d');
    const pixel = () => '#' + Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3))
                              .map(v => v.toString(16).padStart(2, '0')).join('');
    const t0 = performance.now();
    window.dispatchEvent(new KeyboardEvent('keydown', {key: 'a'}));
    const look = () => pixel() === want ? done(performance.now() - t0) : requestAnimationFrame(look);
    requestAnimationFrame(look);
"""
latencies = []
for i in range(20):
    want = "#008000" if i % 2 == 0 else "#f0fff0"
    latencies.append(driver.execute_async_script(KEY_TO_PANE, z[0], z[1], want))
    time.sleep(0.1)
stop(run)

for gates in sizes:
    run, first = start(scale, dict(env, TESSAREL_GATES=str(gates)))
    rows.append(("generated, %d gates" % gates, first))
    stop(run)
driver.quit()

print("| Circuit | Start to first picture in the page |")
print("|---|---|")
for name, seconds in rows:
    print("| %s | %.0f ms |" % (name, seconds * 1000))
print()
print("Key a to z's pane on the 1-bit ALU, 20 presses: median %.1f ms, largest %.1f ms"
      % (statistics.median(latencies), max(latencies)))
