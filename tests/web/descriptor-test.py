#!/usr/bin/python3
"""The 1-bit ALU run with --web-fd, as a course server runs it: the pages
come as frames on one end of a socket pair, the other end held here, and
the run listens on no port. A page that opens gets a whole drawing; its key
reaches the run and the change comes back; a second page gets its own whole
drawing and is paced by its own acknowledgements, though its question is
answered at once, to it alone; a malformed message drops
only its page; one page more than the run serves is closed at once; a frame
that is no frame, or the parent going away, ends the run with status 4, as
a lost display does. Options that cannot work end the program with status 2
and name the option.
Usage: descriptor-test.py 1-BIT-ALU"""
import os, queue, re, socket, struct, subprocess, sys, threading, time

alu = sys.argv[1]
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)

env = dict(os.environ)
env.pop("DISPLAY", None)
OPEN, MESSAGE, CLOSE = 1, 2, 3
MAX_PAGES = 32

def frame(page, kind, payload=b""):
    return struct.pack(">IIB", len(payload) + 5, page, kind) + payload

class Run:
    """The program with one end of a socket pair as its descriptor; every
    frame it sends is read at once into `frames`, (page, kind, text), and
    None at the end of the stream."""
    def __init__(self, *extra):
        self.mine, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_STREAM)
        self.fd = theirs.fileno()
        self.process = subprocess.Popen([alu, "--web-fd=%d" % self.fd] + list(extra), env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, pass_fds=(self.fd,))
        theirs.close()
        self.frames = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        data = b""
        while True:
            try:
                got = self.mine.recv(1 << 16)
            except OSError:
                got = b""
            if not got:
                self.frames.put(None)
                return
            data += got
            while len(data) >= 4 and len(data) >= 4 + struct.unpack(">I", data[:4])[0]:
                length, page, kind = struct.unpack(">IIB", data[:9])
                self.frames.put((page, kind, data[9:4 + length].decode()))
                data = data[4 + length:]

    def send(self, page, kind, payload=b""):
        self.mine.sendall(frame(page, kind, payload))

    def say(self, page, text):
        self.send(page, MESSAGE, text.encode())

    def next(self, timeout=10):
        try:
            return self.frames.get(timeout=timeout)
        except queue.Empty:
            return "timeout"

    def until(self, wanted, timeout=10, acknowledge=()):
        """Frames until one for which wanted(frame) holds (returned), each
        message of a page in `acknowledge` counted back as drawn; the frames
        passed on the way in `self.passed`."""
        self.passed = []
        end = time.monotonic() + timeout
        while True:
            f = self.next(max(0.01, end - time.monotonic()))
            if f == "timeout" or f is None:
                return f
            if f[1] == MESSAGE and f[0] in acknowledge:
                self.say(f[0], "k 1")
            if wanted(f):
                return f
            self.passed.append(f)

    def end(self, timeout=10):
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = "still running"
        out, err = self.process.communicate()
        self.mine.close()
        return status, out.decode(), err.decode()

def whole(page):
    return lambda f: f and f[0] == page and f[1] == MESSAGE and f[2].startswith("S ")

ONE, ZERO = 2, 3  # the paints of the levels, as the palette (P) orders them

def panes(model, text):
    """What a page shows of the probes' panes after drawing text: each
    rectangle last filled in a level's paint (2-6), with that paint; a whole
    drawing (S) starts afresh."""
    if text.startswith("S "):
        model.clear()
    for line in text.split("\n"):
        f = line.split()
        if len(f) == 6 and f[0] == "F":
            paint, rect = int(f[1]), tuple(map(int, f[2:]))
            if 2 <= paint <= 6:
                model[rect] = paint
            else:
                model.pop(rect, None)
    return model

def settle(run, models, wanted, timeout=10):
    """Draws the frames of the pages of models ({page: panes}) into their
    models, each counted back as drawn, until wanted() holds; the other
    frames on the way in run.passed, as they come."""
    run.passed = []
    end = time.monotonic() + timeout
    while not wanted() and time.monotonic() < end:
        f = run.next(max(0.01, end - time.monotonic()))
        if isinstance(f, tuple) and f[0] in models and f[1] == MESSAGE:
            run.say(f[0], "k 1")
            panes(models[f[0]], f[2])
        elif isinstance(f, tuple):
            run.passed.append(f)
    return wanted()

def listens(pid):
    """Whether any socket of the process listens on TCP."""
    inodes = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            m = re.fullmatch(r"socket:\[(\d+)\]", os.readlink("/proc/%d/fd/%s" % (pid, fd)))
        except OSError:
            continue
        if m:
            inodes.add(m[1])
    for table in ["/proc/net/tcp", "/proc/net/tcp6"]:
        try:
            lines = open(table).read().split("\n")[1:]
        except OSError:
            continue
        for line in lines:
            f = line.split()
            if len(f) > 9 and f[3] == "0A" and f[9] in inodes:
                return True
    return False

def cpu_seconds(pid):
    f = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(f[11]) + int(f[12])) / os.sysconf("SC_CLK_TCK")

# ---- options that cannot work: status 2, the option named, nothing run ----
pipe_read, pipe_write = os.pipe()
unused = 3
while True:
    try:
        os.fstat(unused)
        unused += 1
    except OSError:
        break
for args, fds, wanted in [
        (["--web-fd=%d" % unused], (), "option --web-fd=%d names descriptor %d, which is not open" % (unused, unused)),
        (["--web-fd=%d" % pipe_read], (pipe_read,), "option --web-fd=%d names descriptor %d, which is no socket" % (pipe_read, pipe_read)),
        (["--web-fd=2"], (), "option --web-fd needs a descriptor number of 3 or more"),
        (["--web-fd=3x"], (), "option --web-fd needs a descriptor number of 3 or more"),
        (["--web-fd"], (), "option --web-fd needs a descriptor number of 3 or more"),
        (["--web", "--web-fd=3"], (), "options --web and --web-fd cannot be used together"),
        (["--web-fd=%d" % pipe_read, "-X"], (pipe_read,), "options --web-fd and -X cannot be used together")]:
    r = subprocess.run([alu] + args, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       timeout=30, pass_fds=fds)
    check(r.returncode == 2 and wanted in r.stderr and r.stdout == "" and "Open " not in r.stderr,
          "%s: status %d, %r" % (" ".join(args), r.returncode, r.stderr))
os.close(pipe_read)
os.close(pipe_write)
datagrams = socket.socketpair(socket.AF_UNIX, socket.SOCK_DGRAM)
r = subprocess.run([alu, "--web-fd=%d" % datagrams[1].fileno()], env=env, stdin=subprocess.DEVNULL,
                   capture_output=True, text=True, timeout=30, pass_fds=(datagrams[1].fileno(),))
check(r.returncode == 2 and "which is no local stream socket" in r.stderr,
      "a datagram socket: status %d, %r" % (r.returncode, r.stderr))

# ---- a run served over the descriptor ----
run = Run()
run.send(1, OPEN)
first = run.until(whole(1), acknowledge=(1,))
check(first not in (None, "timeout"), "page 1 gets a whole drawing: %r" % (first,))
first = first[2] if isinstance(first, tuple) else ""
check(re.match(r"S \d+ \d+\nP ", first) is not None and "\nY 97 " in first,
      "the whole drawing has its size, its paints and the key a: %r" % first[:80])
check(not listens(run.process.pid), "the run listens on no TCP port")

# The circuit settles with every switch ZERO: both probes' panes ZERO (the
# whole drawing may come before it has, the changes then follow). The key a
# sets switch a; with b, c and s ZERO, z = a xor b xor c turns ONE and c_out
# stays ZERO: one of the two panes turns ONE, the other stays ZERO.
shown = panes({}, first)
check(settle(run, {1: shown}, lambda: sorted(shown.values()) == [ZERO, ZERO]),
      "both probes settle ZERO: %r" % shown)
before = dict(shown)
run.say(1, "c 97")
check(settle(run, {1: shown}, lambda: ONE in shown.values()), "the key a turns a pane ONE: %r" % shown)
settle(run, {1: shown}, lambda: False, timeout=0.5)
z = [rect for rect, paint in shown.items() if paint == ONE]
check(set(shown) == set(before) and len(z) == 1 and sorted(shown.values()) == [ONE, ZERO],
      "z's pane ONE, c_out's ZERO: %r, before %r" % (shown, before))

# A second page gets a whole drawing of its own, which shows what the first
# page shows now; the first page gets none.
run.send(2, OPEN)
second = run.until(whole(2), acknowledge=(1,))
check(isinstance(second, tuple) and panes({}, second[2]) == shown,
      "page 2's whole drawing shows z ONE and c_out ZERO: %r" % (second,))
check(not any(whole(1)(f) for f in run.passed), "page 1 gets no whole drawing when page 2 opens")

# Pacing per page: page 2 acknowledges nothing, so with its whole drawing
# undrawn it may be sent one frame more, however many changes follow; page 1
# acknowledges and gets them all. Page 2's keys reach the run as well.
# Each key toggles z. After b, b, a, a, b: a and b ONE, c ZERO, so z ZERO
# and c_out ONE.
sent_to_2 = []
for key in ["c 98", "c 98", "c 97", "c 97", "c 98"]:
    old = dict(shown)
    run.say(2, key)
    check(settle(run, {1: shown}, lambda: shown != old), "page 2's %s shows on page 1: %r" % (key, shown))
    sent_to_2 += [p for p in run.passed if p[0] == 2]
settle(run, {1: shown}, lambda: False, timeout=0.5)
sent_to_2 += [p for p in run.passed if p[0] == 2]
check(sorted(shown.values()) == [ONE, ZERO] and shown[z[0]] == ZERO, "z ZERO, c_out ONE: %r" % shown)
check(len(sent_to_2) <= 1, "page 2, which drew nothing, got at most one frame more: %d" % len(sent_to_2))
# Page 2, still drawing nothing, asks a question: the answer is no frame of
# drawing, so the pacing does not hold it back; it goes to page 2 alone.
run.say(2, "? 42")
is_answer = lambda p: p[1] == MESSAGE and p[2].startswith("! ")
check(settle(run, {1: shown}, lambda: any(map(is_answer, run.passed))),
      "page 2's question is answered though it drew nothing: %r" % run.passed)
check([p for p in run.passed if is_answer(p)] == [(2, MESSAGE, "! 42")],
      "the answer carries page 2's token, to page 2: %r" % run.passed)
sent_to_2 += [p for p in run.passed if p[0] == 2 and not is_answer(p)]
check(len(sent_to_2) <= 1, "the question sent page 2 no drawing: %d frames" % len(sent_to_2))
# Drawn now: page 2 gets the latest state, and a key of its own (c: z and
# c_out both ONE) as well.
model2 = panes({}, second[2])
for f in sent_to_2:
    panes(model2, f[2])
run.say(2, "k 2")
run.say(2, "c 99")
check(settle(run, {1: shown, 2: model2}, lambda: shown == model2 and sorted(shown.values()) == [ONE, ONE]),
      "page 2, drawing again, shows what page 1 does, z and c_out ONE: %r %r" % (shown, model2))

# A message that is no message drops its page, told by a close frame; the
# run goes on, and its other page with it.
run.say(2, "zz")
check(settle(run, {1: shown}, lambda: (2, CLOSE, "") in run.passed),
      "a malformed message closes page 2: %r" % run.passed)
# A page just dropped may still be sent to: nothing comes of it. Page 1's
# a: a ZERO, b and c ONE, so z ZERO and c_out ONE.
run.say(2, "c 97")
run.say(1, "c 97")
check(settle(run, {1: shown}, lambda: shown[z[0]] == ZERO) and sorted(shown.values()) == [ONE, ZERO],
      "page 1 goes on after page 2 was dropped: %r" % shown)
settle(run, {1: shown}, lambda: False, timeout=0.3)
check(sorted(shown.values()) == [ONE, ZERO] and run.process.poll() is None,
      "page 2's last key came to nothing: %r" % shown)

# The parent closes page 1: frames for it stop; at most maxPages open at once,
# one more is closed at once.
run.send(1, CLOSE)
for page in range(100, 100 + MAX_PAGES):
    run.send(page, OPEN)
opened = set()
end = time.monotonic() + 30
while len(opened) < MAX_PAGES and time.monotonic() < end:
    f = run.until(lambda f: f is None or (f[1] == MESSAGE and f[2].startswith("S ")), timeout=end - time.monotonic())
    if not isinstance(f, tuple):
        break
    opened.add(f[0])
check(opened == set(range(100, 100 + MAX_PAGES)), "%d pages get whole drawings: %d" % (MAX_PAGES, len(opened)))
run.send(999, OPEN)
f = run.until(lambda f: f is None or f[0] == 999)
check(f == (999, CLOSE, ""), "one page more is closed at once: %r" % (f,))
check(not any(p[0] == 1 for p in run.passed), "nothing more for the page the parent closed")

# An idle run sleeps.
before = cpu_seconds(run.process.pid)
time.sleep(1.0)
check(cpu_seconds(run.process.pid) - before < 0.2, "an idle run served over a descriptor sleeps")

# A frame of no known kind ends the run as a lost display does: status 4,
# promptly, the socket closed.
began = time.monotonic()
run.send(1, 9)
status, out, err = run.end()
check(status == 4 and time.monotonic() - began < 5, "a frame of kind 9 ends the run with status 4: %r" % (status,))
check(out.startswith("F1 Reset Simulation to Time Zero (restart)\n"), "the key-help banner as with --web: %r" % out[:60])
check("Open " not in err and "Listening" not in err and "http" not in err, "no address printed: %r" % err)
check("Web page 2 sent a malformed message -- closing its connection.\n" in err,
      "the dropped page's line names it: %r" % err)
check("Web page 999 refused" in err, "the refused page's line: %r" % err)
check(err.endswith("The web view's descriptor %d carried a frame of kind 9 -- ending the run.\n" % run.fd),
      "the last line says why the run ended: %r" % err[-200:])

# ---- each way the descriptor is lost ends the run with status 4 ----
for name, act, why in [
        ("the parent goes away", lambda r: r.mine.shutdown(socket.SHUT_RDWR), "was closed at the other end"),
        ("a frame over 1 MiB", lambda r: r.mine.sendall(struct.pack(">IIB", (1 << 20) + 1, 1, MESSAGE)),
         "carried a frame of %d bytes" % ((1 << 20) + 1)),
        ("a frame too short for its head", lambda r: r.mine.sendall(struct.pack(">I", 4) + b"\0" * 4),
         "carried a frame of 4 bytes"),
        ("an open with a payload", lambda r: r.send(5, OPEN, b"x"), "opened page 5 with a payload"),
        ("an open page opened again", lambda r: r.send(1, OPEN), "opened page 1 twice"),
        ("the end inside a frame", lambda r: (r.mine.sendall(struct.pack(">I", 9) + b"\0\0"),
                                              r.mine.shutdown(socket.SHUT_WR)), "ended inside a frame")]:
    r = Run()
    r.send(1, OPEN)
    got = r.until(whole(1), acknowledge=(1,))
    check(isinstance(got, tuple), "%s: page 1 opens first: %r" % (name, got))
    began = time.monotonic()
    act(r)
    status, out, err = r.end()
    took = time.monotonic() - began
    check(status == 4 and took < 5, "%s: status %r after %.1f s" % (name, status, took))
    check(err.endswith("The web view's descriptor %d %s -- ending the run.\n" % (r.fd, why)),
          "%s: %r" % (name, err[-200:]))

if failures:
    print("%d failure(s)" % len(failures))
    sys.exit(1)
print("descriptor test passed")
