#!/usr/bin/python3
"""The web server's protocol without a browser, against web-fake-run: the
token, paths that do not exist, malformed and oversized messages (each closes
only its own connection, with one line on standard error), 200 connections
opened and dropped, a page that never reads, and changes paced by what a
page has drawn, as their latest state.
Usage: protocol-test.py WEB-FAKE-RUN"""
import base64, os, re, socket, struct, subprocess, sys, threading, time, urllib.error, urllib.request

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)

run = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, bufsize=1)
first = run.stderr.readline()
m = re.fullmatch(r"Open http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32}) in a web browser\n", first)
check(m is not None, "the address line: " + first)
port, token = int(m.group(1)), m.group(2)
errors = []
threading.Thread(target=lambda: errors.extend(iter(run.stderr.readline, "")), daemon=True).start()

# A PORT TAKEN, A HOST THAT IS NO ADDRESS: one line each, status 2
for args, why in [(["127.0.0.1", str(port)], "Address already in use"), (["nohost", "0"], "invalid")]:
    other = subprocess.run([sys.argv[1]] + args, stdin=subprocess.DEVNULL, capture_output=True,
                           text=True, timeout=30)
    check(other.returncode == 2 and other.stderr.count("\n") == 1 and
          other.stderr.startswith("Web view: cannot listen on ") and why in other.stderr,
          "%r: %d %r" % (args, other.returncode, other.stderr))

def status(path):
    try:
        return urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=10).status
    except urllib.error.HTTPError as e:
        return e.code

# TOKEN AND PATHS
for path, expected in [("/?token=" + token, 200), ("/", 403), ("/?token=" + "0" * 32, 403),
                       ("/?token=" + token[:-1], 403), ("/?token=" + token + "0", 403),
                       ("/index.html?token=" + token, 404), ("/page.js?token=" + token, 404),
                       ("/etc/passwd", 404), ("/socket", 403)]:
    check(status(path) == expected, "%s answers %d" % (path, expected))
try:
    urllib.request.urlopen("http://127.0.0.1:%d/?token=%s" % (port, "0" * 32), timeout=10)
    why = ""
except urllib.error.HTTPError as e:
    why = e.read().decode()
check("needs the run's token" in why and "printed when it started" in why,
      "the 403 page says the address needs the token the run printed: %r" % why)
page = urllib.request.urlopen("http://127.0.0.1:%d/?token=%s" % (port, token)).read().decode()
check("<canvas" in page and "PAGE_JS" not in page and "PAGE_CSS" not in page and
      not re.search(r"(src|href)\s*=|@import|url\(|https?://", page),
      "the page holds its script and loads nothing from outside")

# A WEBSOCKET CLIENT, by hand
def opened(tok=token):
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    key = base64.b64encode(os.urandom(16)).decode()
    s.sendall(("GET /socket?token=%s HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
               "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
               % (tok, key)).encode())
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = s.recv(1)
        if not chunk:
            break
        head += chunk
    return s, head.split(b"\r\n")[0].decode()

def frame(payload, opcode=1, fin=True):
    mask = os.urandom(4)
    n = len(payload)
    head = bytes([(0x80 if fin else 0) | opcode])
    head += bytes([0x80 | n]) if n < 126 else bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 \
        else bytes([0x80 | 127]) + struct.pack(">Q", n)
    return head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload))

def receive(s):
    """One frame's payload, or None when the connection closes."""
    def exactly(n):
        data = b""
        while len(data) < n:
            chunk = s.recv(n - len(data))
            if not chunk:
                return None
            data += chunk
        return data
    head = exactly(2)
    if head is None:
        return None
    n = head[1] & 127
    if n == 126:
        n = struct.unpack(">H", exactly(2))[0]
    elif n == 127:
        n = struct.unpack(">Q", exactly(8))[0]
    data = exactly(n)
    return None if head[0] & 15 == 8 else data

def closed_soon(s):
    s.settimeout(10)
    try:
        while True:
            if receive(s) is None:
                return True
    except OSError:
        return True

def inputs_until(text):
    lines = []
    while True:
        line = run.stdout.readline()
        lines.append(line)
        if text in line or not line:
            return lines

_, line = opened("f" * 32)
check(" 403 " in line, "the socket without its token answers 403: " + line)
good, line = opened()
check(" 101 " in line, "the socket with its token is opened: " + line)
whole = receive(good).decode()
check(whole.startswith("S 400 240\nP #000000 ") and "\nT 10 90 HELLO\n" in whole,
      "a new page gets the whole drawing")

# INPUTS, decoded as the window decodes its events (kind word x y page)
for message, expected in [("c 97", "input 1 97 0 0 1"), ("c 13", "input 1 13 0 0 1"),
                          ("f 9", "input 2 9 0 0 1"), ("a -1", "input 3 -1 0 0 1"),
                          ("b 3 12 34", "input 8 %d 12 34 1" % (3 << 24 | 12 << 12 | 34)),
                          ("r 1 5 6", "input 9 %d 5 6 1" % (1 << 24 | 5 << 12 | 6)),
                          ("m 7 8", "input 10 %d 7 8 1" % (7 << 12 | 8))]:
    good.sendall(frame(message.encode()))
    got = run.stdout.readline().strip()
    check(got == expected, "%r gives %r, not %r" % (message, expected, got))

# A PAGE THAT FELL BEHIND asks for a whole drawing and gets it; the run sees nothing
good.sendall(frame(b"w"))
check(receive(good).decode() == whole, "'w' brings the whole drawing again")

# BAD MESSAGES: each closes its own connection with one line; the good page goes on
bad_messages = [b"x 1", b"c 0", b"c 128", b"f 36", b"c 1 ", b"c  1", b"c 1\n", b"b 6 1 1",
                b"s 640 480", b"k 0", b"m 1", b"c 1234567", b"\xff", b"c " + b"1" * 300]
before = len(errors)
for payload in bad_messages:
    s, _ = opened()
    receive(s)
    s.sendall(frame(payload))
    check(closed_soon(s), "%r closes its connection" % payload[:20])
for opcode, fin in [(2, True), (1, False)]:  # binary, and a fragment
    s, _ = opened()
    receive(s)
    s.sendall(frame(b"c 97", opcode, fin))
    check(closed_soon(s), "opcode %d fin %s closes its connection" % (opcode, fin))
time.sleep(0.5)
new = errors[before:]
check(len(new) == len(bad_messages) + 2, "one line each on standard error: %r" % new)
check(all(re.fullmatch(r"Web page \d+ sent (a malformed message|a message of \d+ bytes, more than 256)"
                       r" -- closing its connection\.\n", l) for l in new), "the lines: %r" % new)
good.sendall(frame(b"c 98"))
check(run.stdout.readline().strip() == "input 1 98 0 0 1", "the good page still reaches the run")

# 200 CONNECTIONS OPENED AND DROPPED, some mid-handshake, some after the whole drawing
for i in range(200):
    s, _ = opened() if i % 4 else (socket.create_connection(("127.0.0.1", port)), "")
    if i % 2:
        receive(s)
    s.close()
time.sleep(1)
run.stdin.write("status\n")
got = inputs_until("status")[-1].split()
check(got[:2] == ["status", "1"], "only the good page is left after 200 dropped: %r" % got)

# A PAGE THAT NEVER READS: the run never waits for it, its queue stays bounded
sleeper, _ = opened()
sleeper.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
run.stdin.write("flood 2000\n")  # 128 MiB of changes
started = time.time()
check(inputs_until("flooded")[-1].strip() == "flooded", "the flood is sent")
check(time.time() - started < 60, "the run never waits for a page that does not read")
run.stdin.write("status\n")
queued = int(inputs_until("status")[-1].split()[2])
check(queued <= 2 * 8 * 2**20 + 2 * 2**20, "the queues stay bounded: %d bytes" % queued)
# ...and its connection still closes on a bad message while its writer is stuck
before = len(errors)
sleeper.sendall(frame(b"bad"))
for _ in range(100):
    run.stdin.write("status\n")
    if inputs_until("status")[-1].split()[1] == "1":
        break
    time.sleep(0.1)
# The line is written before the connection closes, but read here by another
# thread: under load it may come a little after the page count falls.
for _ in range(50):
    if len(errors) > before:
        break
    time.sleep(0.1)
time.sleep(0.2)
check(len(errors) == before + 1, "the stuck page's bad message is reported once: %r" % errors[before:])
run.stdin.write("status\n")
check(inputs_until("status")[-1].split()[1] == "1", "the stuck page's connection is closed")
good.sendall(frame(b"f 10"))  # F10 ends the run
check(run.wait(timeout=30) == 0, "F10 ends the run with status 0")
sleeper.close()
good.close()

# THE LAST CHANGES OF A RUN reach a page that reads, though the run ends
# right after them
last = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                        stderr=subprocess.PIPE, text=True, bufsize=1)
m = re.search(r":(\d+)/\?token=([0-9a-f]{32}) ", last.stderr.readline())
port, token = int(m.group(1)), m.group(2)
reader, _ = opened(token)
receive(reader)  # the whole drawing
last.stdin.write("last 40\n")
reader.settimeout(20)
batches = []
try:
    while True:
        payload = receive(reader)
        if payload is None:
            break
        batches += re.findall(rb"batch (\d+)", payload)
except OSError:
    pass
check(batches == [str(i).encode() for i in range(1, 41)],
      "every batch sent before the run ended arrives, in order: %d of 40" % len(batches))
check(last.wait(timeout=30) == 0, "the run that sent them ended with status 0")
reader.close()

# A PAGE GETS THE LATEST STATE, PACED BY WHAT IT HAS DRAWN: a thousand
# drawings of one item reach a page that has not yet drawn its frames as
# the first and then nothing; once it says it drew them, the last one only.
paced = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, bufsize=1)
m = re.search(r":(\d+)/\?token=([0-9a-f]{32}) ", paced.stderr.readline())
port, token = int(m.group(1)), m.group(2)
page, _ = opened(token)
receive(page)  # the whole drawing: one frame not yet drawn
paced.stdin.write("items 1\n")
check(paced.stdout.readline().strip() == "items sent", "the first drawing is passed on")
first = receive(page).decode()
check(first == "F 2 10 10 40 20\nT 10 45 item 1\n", "the second frame is the first drawing: %r" % first)
paced.stdin.write("items 1000\n")
check(paced.stdout.readline().strip() == "items sent", "the thousand drawings are passed on")
page.settimeout(0.5)
try:
    more = receive(page)
except socket.timeout:
    more = None
check(more is None, "nothing more until the page has drawn its two frames: %r" % more)
page.settimeout(10)
page.sendall(frame(b"k 2"))
latest = receive(page).decode()
check(latest == "F 2 10 10 40 20\nT 10 45 item 1000\n",
      "then one frame with the latest drawing only: %r" % latest[:200])
page.sendall(frame(b"f 10"))
check(paced.wait(timeout=30) == 0, "the paced run ends with status 0")
page.close()

# WHO MAY TALK TO THE RUN: names, origins, the token's exact bytes, frames
guarded = subprocess.Popen([sys.argv[1], "127.0.0.1", "0", "lab.example,Other.Example"],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True, bufsize=1)
m = re.search(r":(\d+)/\?token=([0-9a-f]{32}) ", guarded.stderr.readline())
port, token = int(m.group(1)), m.group(2)

def request(path, headers):
    """The status line and the whole answer of one request sent by hand."""
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    s.sendall(("GET %s HTTP/1.1\r\n%s\r\n" % (path, "".join("%s: %s\r\n" % h for h in headers))).encode())
    data = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
            if b" 101 " in data.split(b"\r\n")[0] and b"\r\n\r\n" in data:
                break
    except socket.timeout:
        pass
    s.close()
    return data.split(b"\r\n")[0].decode(), data.decode(errors="replace")

upgrade = [("Upgrade", "websocket"), ("Connection", "Upgrade"), ("Sec-WebSocket-Version", "13"),
           ("Sec-WebSocket-Key", base64.b64encode(os.urandom(16)).decode())]
here = "127.0.0.1:%d" % port
for path, headers, expected, what in [
        ("/?token=" + token, [("Host", here)], " 200 ", "the address"),
        ("/?token=" + token, [("Host", "localhost:%d" % port)], " 200 ", "localhost"),
        ("/?token=" + token, [("Host", "[::1]:%d" % port)], " 200 ", "another address"),
        ("/?token=" + token, [("Host", "LAB.example:%d" % port)], " 200 ", "a name given"),
        ("/?token=" + token, [("Host", "other.example")], " 200 ", "the other name given"),
        ("/?token=" + token, [("Host", "evil.example:%d" % port)], " 403 ", "a name not given"),
        ("/?token=" + token, [("Host", "lab.example.evil.example")], " 403 ", "a name that starts as one"),
        ("/?token=" + token + "%00", [("Host", here)], " 403 ", "the token and a NUL"),
        ("/?token=" + token[:16] + "%00" + token[17:], [("Host", here)], " 403 ", "a NUL in the token"),
        ("/socket?token=" + token, [("Host", here), ("Origin", "http://" + here)] + upgrade, " 101 ",
         "the page's own origin"),
        ("/socket?token=" + token, [("Host", here), ("Origin", "http://evil.example")] + upgrade, " 403 ",
         "another site's origin"),
        ("/socket?token=" + token, [("Host", here), ("Origin", "null")] + upgrade, " 403 ", "origin null"),
        ("/socket?token=" + token, [("Host", here), ("Origin", "http://localhost:%d" % port)] + upgrade,
         " 403 ", "an origin of another name than the page's")]:
    line, _ = request(path, headers)
    check(expected in line, "%s: %r, not%s" % (what, line, expected))
_, answer = request("/?token=" + token, [("Host", "evil.example")])
check("--web-names" in answer, "a name not given is told how to give it: %r" % answer[-200:])
_, answer = request("/?token=" + token, [("Host", here)])
check("frame-ancestors 'none'" in answer and "X-Frame-Options: DENY" in answer,
      "no other site may frame the page")

# AT MOST maxPages PAGES: one more is told why (503); forty silent
# connections do not keep a page with its token from loading
pages = []
for i in range(32):
    s, line = opened(token)
    check(" 101 " in line, "page %d of 32 opens: %r" % (i + 1, line))
    receive(s)
    pages.append(s)
_, line = opened(token)
check(" 503 " in line, "a 33rd page gets 503: %r" % line)
line, answer = request("/?token=" + token, [("Host", here)])
check(" 503 " in line and "the most it serves at once" in answer, "the page says why: %r" % answer[-200:])
pages.pop().close()
time.sleep(0.5)
silent = [socket.create_connection(("127.0.0.1", port)) for _ in range(40)]
started = time.time()
line, _ = request("/?token=" + token, [("Host", here)])
took = time.time() - started
check(" 200 " in line and took < 1, "a page loads within a second beside 40 silent connections: "
      "%r after %.2f s" % (line, took))
for s in silent + pages:
    s.close()
guarded.stdin.write("quit\n")
check(guarded.wait(timeout=30) == 0, "the guarded run ends with status 0")

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
