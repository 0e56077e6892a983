#!/usr/bin/python3
"""The 1-bit ALU run with --web, driven in headless Chromium (Debian's, by
selenium): the page loads with the token and not without it; the drawing has
the run's size (-g), and at the centre of every pane of a picture (--svg) of
the same state the colour of that pane; the key a turns z's pane ONE, and so
does the key pad's b; a reloaded page shows the run as it is; a second page
(a WebSocket opened by hand) gets the whole drawing and its key reaches the
run; F2 and Control-z change what is drawn; the mouse zooms; the toolbar's
F10 ends the run with status 0; an idle run sleeps; a resized page shows the
same drawing fitted to its new room, without asking the run for it. With
--timing the lanes show under the schematic, and their keys and button 1
move their view. --web with -X is a usage error.
Usage: alu-browser-test.py 1-BIT-ALU"""
import base64, os, re, socket, struct, subprocess, sys, tempfile, time, urllib.error, urllib.request
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

alu = sys.argv[1]
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)

work = tempfile.TemporaryDirectory()
env = dict(os.environ)
env.pop("DISPLAY", None)

# The level colours as the window and the picture give them; UNINITIALIZED's
# white is the background's as well, so its panes cannot be told from a
# text's box and are left out.
ZERO, ONE = "#f0fff0", "#008000"
LEVELS = {"#f0fff0", "#ff8c00", "#ffebcd", "#008000"}

def panes(width, height, script=None):
    """The level-coloured rectangles of the picture of the run as -X draws
    it at this size, each as (centre x, centre y, colour)."""
    svg = os.path.join(work.name, "picture.svg")
    args = [alu, "-X", "-g", "%dx%d" % (width, height), "--svg=" + svg]
    if script:
        path = os.path.join(work.name, "script.test")
        open(path, "w").write(script)
        args.append("--test=" + path)
    subprocess.run(args, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60, check=True)
    found = []
    for m in re.finditer(r'<rect x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)" fill="(#[0-9A-Fa-f]{6})"',
                         open(svg).read()):
        x, y, w, h, colour = int(m[1]), int(m[2]), int(m[3]), int(m[4]), m[5].lower()
        if colour in LEVELS and w >= 3 and h >= 3 and (w, h) != (width, height):
            found.append((x + w // 2, y + h // 2, colour))
    return found

# --web WITH -X: status 2, nothing served
both = subprocess.run([alu, "--web", "-X"], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                      text=True, timeout=30)
check(both.returncode == 2 and "--web and -X" in both.stderr and "Open " not in both.stderr,
      "--web with -X: %d %r" % (both.returncode, both.stderr))

run = subprocess.Popen([alu, "--web"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True)
first = run.stderr.readline()
m = re.fullmatch(r"Open (http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32})) in a web browser\n", first)
check(m is not None, "the address line: %r" % first)
url, port, token = m[1], int(m[2]), m[3]

def status(path):
    try:
        return urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=10).status
    except urllib.error.HTTPError as e:
        return e.code
check(status("/?token=" + token) == 200 and status("/") == 403, "the page wants its token")

profile = tempfile.TemporaryDirectory()
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile.name, "--window-size=900,700"]:
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

READ = """
    const c = document.getElementById('schematic');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    // A reloaded page's drawing is 1 by 1 until its whole drawing comes.
    const at = (x, y) => x >= c.width || y >= c.height ? 'none' :
        '#' + [0, 1, 2].map(i => d[4 * (y * c.width + x) + i].toString(16).padStart(2, '0')).join('');
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum = (sum * 31 + d[i] * 7 + d[i + 1] * 3 + d[i + 2]) >>> 0;
    return {size: [c.width, c.height], want: [1025, 825],
            points: arguments[0].map(p => at(p[0], p[1])), sum: sum};
"""
# A press and release of a mouse button over a drawing's pixel, as the page
# shows it: fitted to its room, the lanes under the schematic.
POINTER = """
    const v = document.getElementById('view'), r = v.getBoundingClientRect();
    const p = window.webViewStats.place;
    const x = r.left + p.panX + (arguments[1] + 0.5) * p.scale;
    const y = r.top + p.panY + (arguments[2] + 0.5) * p.scale;
    for (const kind of ['pointerdown', 'pointerup'])
        v.dispatchEvent(new PointerEvent(kind, {button: arguments[0], bubbles: true, pointerId: 1,
                                               pointerType: 'mouse', clientX: x, clientY: y}));
"""
def canvas(points=()):
    return driver.execute_script(READ, [list(p[:2]) for p in points])

def settled(points=(), until=lambda r: True):
    """The canvas once it has stopped changing (and until() holds), or after 10 s."""
    last, since = None, time.time()
    deadline = time.time() + 10
    while time.time() < deadline:
        r = canvas(points)
        if last is None or r["sum"] != last["sum"] or r["size"] != last["size"]:
            last, since = r, time.time()
        elif time.time() - since > 0.4 and until(r):
            return r
        time.sleep(0.05)
    return last

def agree(expected, r, what):
    wrong = [(p, got) for p, got in zip(expected, r["points"]) if got != p[2]]
    check(expected and not wrong, "%s: %d panes, %d differ from the picture: %r"
          % (what, len(expected), len(wrong), wrong[:6]))

try:
    driver.get(url)
    r = settled(until=lambda r: r["size"] == r["want"])
    check(r["size"] == r["want"], "the drawing has the run's size: %r, %r" % (r["size"], r["want"]))
    check(driver.title.startswith("Tessarel"), "the title: %r" % driver.title)
    width, height = r["size"]

    # THE START: every pane of the picture of the same state, in its colour
    start = panes(width, height)
    agree(start, settled(start), "the start")

    # THE KEY a: the picture after a press of a; z's pane among those now ONE
    after = panes(width, height, "100 press a\n200 expect z ONE\n")
    turned = [p for p in after if p[2] == ONE and (p[0], p[1], ZERO) in start]
    check(turned, "a press of a turns z's pane from ZERO to ONE in the picture")
    canvas_element = driver.find_element(By.ID, "view")
    canvas_element.send_keys("a")
    first = after.index(turned[0]) if turned else 0
    agree(after, settled(after, until=lambda r: r["points"][first] == ONE),
          "after the key a")

    # A RELOAD: the page comes back to the run as it is now
    driver.refresh()
    agree(after, settled(after, until=lambda r: r["points"][first] == ONE), "after a reload")
    canvas_element = driver.find_element(By.ID, "view")
    # THE KEY PAD: the circuit's switches by their keys; a tap on b's toggles
    # it, and z = a xor b is ZERO; a second tap, and it is ONE again
    pad = sorted(b.get_attribute("data-send") for b in
                 driver.find_elements(By.CSS_SELECTOR, "#circuit-keys button"))
    check(pad == ["c 48", "c 49", "c 97", "c 98", "c 99"], "the key pad's keys: %r" % pad)
    for want in [ZERO, ONE]:
        driver.find_element(By.XPATH, "//button[@data-send='c 98']").click()
        check(settled(after, until=lambda r: r["points"][first] == want)["points"][first] == want,
              "the key pad's b makes z %s" % want)

    # A SECOND PAGE: it gets the whole drawing, and its key b reaches the
    # run, which the first page then shows: z = a xor b is ZERO again
    second = socket.create_connection(("127.0.0.1", port), timeout=10)
    second.sendall(("GET /socket?token=%s HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                    "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
                    % (token, base64.b64encode(os.urandom(16)).decode())).encode())
    head = b""
    while b"\r\n\r\n" not in head:
        head += second.recv(1)
    check(b" 101 " in head.split(b"\r\n")[0], "a second page opens its WebSocket: %r" % head[:40])
    def receive():
        def exactly(n):
            data = b""
            while len(data) < n:
                data += second.recv(n - len(data))
            return data
        h = exactly(2)
        n = h[1] & 127
        n = struct.unpack(">H", exactly(2))[0] if n == 126 else struct.unpack(">Q", exactly(8))[0] if n == 127 else n
        return exactly(n)
    check(receive().startswith(b"S "), "the second page gets a whole drawing first")
    mask = os.urandom(4)
    second.sendall(bytes([0x81, 0x80 | 4]) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(b"c 98")))
    check(settled(after, until=lambda r: r["points"][first] == ZERO)["points"][first] == ZERO,
          "the second page's key b reaches the run, and the first page shows it")
    second.close()

    # F2 (the lines) AND Control-z (most detail) CHANGE WHAT IS DRAWN
    for keys, what in [("\ue032", "F2"), ("\ue009z\ue009", "Control-z")]:
        before = settled()["sum"]
        canvas_element.send_keys(keys)
        check(settled(until=lambda r: r["sum"] != before)["sum"] != before, what + " changes the drawing")

    def press(button, x, y):
        """Button `button` (0 left) pressed and released over pixel (x, y) of
        the drawing, wherever the page shows it."""
        driver.execute_script(POINTER, button, x, y)
    # THE MOUSE: in the windowing mode of the start, button 2 zooms to the
    # sub-window; button 3 goes back to the whole schematic
    def click(button):
        press(button, 20, 20)
    whole = settled()["sum"]
    click(1)
    zoomed = settled(until=lambda r: r["sum"] != whole)["sum"]
    check(zoomed != whole, "button 2 zooms to the sub-window")
    click(2)
    check(settled(until=lambda r: r["sum"] != zoomed)["sum"] != zoomed, "button 3 shows the whole again")

    # AN IDLE RUN SLEEPS: well under a tenth of the CPU over two seconds
    def cpu():
        fields = open("/proc/%d/stat" % run.pid).read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    settled()
    used = cpu()
    time.sleep(2)
    check(cpu() - used < 0.2, "an idle run waits without spinning: %.2f s of CPU in 2 s" % (cpu() - used))

    # A RESIZE: the page shows the same drawing fitted to its new room; the
    # run draws nothing anew for it
    canvas_element.send_keys("\ue009a\ue009")
    before = settled()["sum"]
    driver.set_window_size(700, 560)
    VIEW = """
        const v = document.getElementById('view'), a = document.getElementById('area');
        return [v.width, v.height, Math.round(a.clientWidth * devicePixelRatio),
                Math.round(a.clientHeight * devicePixelRatio), document.documentElement.scrollWidth,
                document.documentElement.clientWidth];
    """
    deadline = time.time() + 10
    while time.time() < deadline:
        v = driver.execute_script(VIEW)
        if v[0] == v[2] and v[1] == v[3] and v[0] <= 700:
            break
        time.sleep(0.1)
    check(v[0] == v[2] and v[1] == v[3] and v[0] <= 700 and v[4] == v[5],
          "a resized page fits its view to its room, without a scroll bar: %r" % v)
    r = settled()
    check(r["size"] == [1025, 825] and r["sum"] == before, "the drawing is the run's, unchanged: %r" % r["size"])
    # a and b are ONE now (the second page pressed b, the key pad twice)
    resized = panes(1025, 825, "100 press a\n150 press b\n200 expect z ZERO\n")
    agree(resized, settled(resized), "after a resize")

    # AFTER F9, THE CORNER ZOOM: button 1 marks a corner, button 3 zooms to
    # the rectangle up to it; button 2 shows the whole again
    canvas_element = driver.find_element(By.ID, "view")
    canvas_element.send_keys("\ue039")
    whole = settled()["sum"]
    press(0, 10, 10)
    press(2, 300, 250)
    zoomed = settled(until=lambda r: r["sum"] != whole)["sum"]
    check(zoomed != whole, "after F9, buttons 1 and 3 zoom to the corners")
    press(1, 20, 20)
    check(settled(until=lambda r: r["sum"] == whole)["sum"] == whole,
          "after F9, button 2 shows the whole schematic as before")

    driver.find_element(By.XPATH, "//button[@data-send='f 10']").click()
    check(run.wait(timeout=30) == 0, "the toolbar's F10 ends the run with status 0")

    # --timing: THE LANES under the schematic, with their zoom and cursor
    run = subprocess.Popen([alu, "--web", "--timing"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    url = re.search(r"Open (\S+) in a web browser", run.stderr.readline()).group(1)
    driver.get(url)
    LANES = """
        const l = document.getElementById('lanes'), s = document.getElementById('schematic');
        const d = l.getContext('2d').getImageData(0, 0, l.width, l.height).data;
        let sum = 0, dark = 0;
        for (let i = 0; i < d.length; i += 4) {
            sum = (sum * 31 + d[i] * 7 + d[i + 1] * 3 + d[i + 2]) >>> 0;
            if (d[i] + d[i + 1] + d[i + 2] < 100) dark++;
        }
        return {shown: l.width > 1, size: [l.width, l.height], sum: sum, dark: dark,
                total: s.height + l.height, want: 825, schematic: s.height};
    """
    def lanes_until(ok):
        deadline = time.time() + 10
        while True:
            r = driver.execute_script(LANES)
            if ok(r) or time.time() > deadline:
                return r
            time.sleep(0.1)
    r = lanes_until(lambda r: r["shown"] and r["dark"] > 200 and r["total"] == r["want"])
    check(r["shown"] and r["size"][1] > 50 and r["dark"] > 200 and r["total"] == r["want"],
          "the lanes show under the schematic, the two filling the drawing: %r" % r)
    view = driver.find_element(By.ID, "view")
    below = r["schematic"] + r["size"][1] // 2
    for action, what in [(lambda: press(0, 600, below), "button 1 puts a cursor"),
                         (lambda: view.send_keys("+"), "the key + zooms the lanes")]:
        before = lanes_until(lambda r: True)["sum"]
        action()
        check(lanes_until(lambda r: r["sum"] != before)["sum"] != before, what)
    run.terminate()
    check(run.wait(timeout=30) == 128 + 15, "a signal ends a --web run with 128 + n")
finally:
    driver.quit()
    if run.poll() is None:
        run.kill()
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
