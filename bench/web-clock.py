#!/usr/bin/python3
"""The web view under a running clock: the course's ROM counter runs free
with a page open in headless Chromium, on localhost and through a slow link
(a proxy here that forwards at 1 Mbit/s each way, 50 ms late).

For each: the bytes a second into the page, the frames a second it draws,
the time from a key (F8, the super probes, on and off) sent by the page to
the page having drawn its effect (median and 95th percentile, on the page's
own clock), and the run's CPU time a second with the page and without one.

Usage: bench/web-clock.py [BUILD_DIR] [--presses N] [--seconds S]
Needs chromium, chromium-driver and python3-selenium (tools/install-deps)."""
import argparse, asyncio, os, re, statistics, subprocess, sys, tempfile, threading, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser()
parser.add_argument("build", nargs="?", default=os.path.join(root, "build"))
parser.add_argument("--presses", type=int, default=20)
parser.add_argument("--seconds", type=float, default=10)
args = parser.parse_args()
program = os.path.join(os.path.abspath(args.build), "tests", "course-rom-counter")
if not os.access(program, os.X_OK):
    sys.exit("no %s: build the tests first (make build)" % program)
env = dict(os.environ)
env.pop("DISPLAY", None)


# ---- a slow link: 1 Mbit/s each way, 50 ms one way ----
RATE = 1_000_000 / 8  # bytes a second
DELAY = 0.050

async def pipe(reader, writer):
    """Forwards what comes, each chunk delivered DELAY after it came and no
    sooner than the link's rate allows after the one before."""
    queue = asyncio.Queue()
    async def take():
        while True:
            data = await reader.read(16384)
            await queue.put((time.monotonic(), data))
            if not data:
                return
    async def give():
        free = 0.0  # when the link is free again
        while True:
            came, data = await queue.get()
            if not data:
                writer.close()
                return
            start = max(came + DELAY, free)
            free = start + len(data) / RATE
            await asyncio.sleep(max(0.0, free - time.monotonic()))
            writer.write(data)
            await writer.drain()
    await asyncio.gather(take(), give(), return_exceptions=True)

def slow_link(target_port):
    """Starts the proxy on a thread; returns its port."""
    ready = threading.Event()
    port = []
    async def serve():
        async def connection(r, w):
            tr, tw = await asyncio.open_connection("127.0.0.1", target_port)
            await asyncio.gather(pipe(r, tw), pipe(tr, w), return_exceptions=True)
        server = await asyncio.start_server(connection, "127.0.0.1", 0)
        port.append(server.sockets[0].getsockname()[1])
        ready.set()
        async with server:
            await server.serve_forever()
    threading.Thread(target=lambda: asyncio.run(serve()), daemon=True).start()
    ready.wait()
    return port[0]


def cpu(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def start_run():
    run = subprocess.Popen([program, "--web"], env=env, cwd=os.path.join(root, "examples", "course"),
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True)
    m = re.search(r"Open (http://127\.0\.0\.1:(\d+)/\?token=\S+) in a web browser", run.stderr.readline())
    return run, m.group(1), int(m.group(2))

def browser():
    profile = tempfile.TemporaryDirectory()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile.name, "--window-size=1025,711"]:
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver._profile = profile
    return driver

# A key in the page, F8 (the super probes, on and off: each a repaint of the
# schematic), sent as the page sends a key, and the time until the page has
# drawn the repaint it causes, on the page's own clock.
KEY = """
    const t = performance.now();
    document.querySelector("button[data-send='f 8']").click();
    return t;
"""

def measure(driver, url):
    driver.get(url)
    deadline = time.time() + 20
    while time.time() < deadline and not driver.execute_script(
            "return window.webViewStats && window.webViewStats.frames > 0"):
        time.sleep(0.05)
    time.sleep(2)
    a = driver.execute_script("return Object.assign({}, window.webViewStats)")
    time.sleep(args.seconds)
    b = driver.execute_script("return Object.assign({}, window.webViewStats)")
    rate = (b["bytes"] - a["bytes"]) / args.seconds
    fps = (b["frames"] - a["frames"]) / args.seconds
    latencies = []
    for _ in range(2 * args.presses):
        sent = driver.execute_script(KEY)
        deadline = time.time() + 5
        while time.time() < deadline:
            drawn = driver.execute_script("return window.webViewStats.repaintAt")
            if drawn > sent:
                latencies.append(drawn - sent)
                break
            time.sleep(0.005)
        time.sleep(0.2)
    latencies.sort()
    p95 = latencies[min(len(latencies) - 1, int(round(0.95 * len(latencies))) - 1)]
    return rate, fps, statistics.median(latencies), p95

rows = []
for link in ["localhost", "slow link (1 Mbit/s, 50 ms)"]:
    run, url, port = start_run()
    time.sleep(1)
    c0, t0 = cpu(run.pid), time.monotonic()
    time.sleep(args.seconds)
    alone = (cpu(run.pid) - c0) / (time.monotonic() - t0)
    if link != "localhost":
        url = url.replace(":%d/" % port, ":%d/" % slow_link(port))
    driver = browser()
    try:
        c0, t0 = cpu(run.pid), time.monotonic()
        rate, fps, median, p95 = measure(driver, url)
        with_page = (cpu(run.pid) - c0) / (time.monotonic() - t0)
    finally:
        driver.quit()
        run.terminate()
        run.wait(timeout=10)
    rows.append((link, rate, fps, median, p95, alone, with_page))

print("| Link | Into the page | Frames drawn | Key to pane, median | 95th percentile "
      "| Run's CPU, no page | with the page |")
print("|---|---|---|---|---|---|---|")
for link, rate, fps, median, p95, alone, with_page in rows:
    print("| %s | %.1f KB/s | %.0f /s | %.0f ms | %.0f ms | %.2f s/s | %.2f s/s |"
          % (link, rate / 1000, fps, median, p95, alone, with_page))
