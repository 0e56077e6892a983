#!/usr/bin/python3
"""The course server under a class: STUDENTS simulated students at once on
loopback, each opening their link, checking the inverter lab (a right
answer for most, a wrong one for every fifth) and running it live until the
first picture (the first whole drawing) reaches its page's WebSocket.

    bench/course-server.py [--build BUILD] [--students N]

Prints whether every result was right, the time from Run to the first
picture (median and 95th percentile), the time of a check, and the
server's memory (its peak resident set). Needs python3-websocket
(Debian). Not a test: the figures depend on the machine and on what else
runs."""

import argparse
import os
import statistics
import sys
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
sys.path.insert(0, os.path.join(root, "tests", "serve"))
from course_server import CourseServer  # noqa: E402

try:
    import websocket
except ImportError:
    sys.exit("bench/course-server.py needs python3-websocket (apt-get install python3-websocket)")

parser = argparse.ArgumentParser()
parser.add_argument("--build", default=os.path.join(root, "build"))
parser.add_argument("--students", type=int, default=30)
args = parser.parse_args()

examples = os.path.join(root, "examples")
with open(os.path.join(examples, "course", "inverter.cc")) as f:
    RIGHT = f.read()
with open(os.path.join(examples, "course", "students", "ben.cc")) as f:
    WRONG = f.read()

server = CourseServer(os.path.join(args.build, "tessarel-serve"), os.path.join(examples, "course-server"))
with open(os.path.join(server.course, "roster.csv"), "w") as f:
    f.write("id,name\n" + "".join("s%02d,Student %d\n" % (i, i) for i in range(args.students)))
server.start()

results, first_pictures, checks, errors = {}, [], [], []
lock = threading.Lock()


def student(i):
    who = "s%02d" % i
    try:
        c = server.student(who)
        right = i % 5 != 4
        started = time.time()
        check = c.job("inverter", "check", RIGHT if right else WRONG)["check"]["result"]
        checked = time.time() - started
        started = time.time()
        run = c.job("inverter", "run", RIGHT)
        live = run["run"]["live"]
        cookie = "; ".join("%s=%s" % (k.name, k.value) for k in c.jar)
        ws = websocket.create_connection("ws" + server.base[4:] + live + "socket",
                                         cookie=cookie, origin=server.base, timeout=120)
        while True:
            message = ws.recv()
            if isinstance(message, bytes):
                message = message.decode("utf-8", "replace")
            # A whole drawing begins with its size: "S w h".
            if message.startswith("S "):
                break
        picture = time.time() - started
        ws.close()
        c.call("DELETE", "/api/v1/runs/" + run["run"]["run"], {})
        with lock:
            results[who] = (right, check["result"])
            first_pictures.append(picture)
            checks.append(checked)
    except Exception as e:  # noqa: BLE001
        with lock:
            errors.append("%s: %s" % (who, e))


threads = [threading.Thread(target=student, args=(i,)) for i in range(args.students)]
begun = time.time()
for t in threads:
    t.start()
for t in threads:
    t.join()
elapsed = time.time() - begun
with open("/proc/%d/status" % server.process.pid) as f:
    peak = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
server.stop()
server.remove()

wrong = [w for w, (right, result) in results.items() if result != ("passed" if right else "failed")]
print("students: %d, all done in %.1f s" % (args.students, elapsed))
print("results right: %d of %d%s" % (len(results) - len(wrong), args.students,
                                      "" if not errors else "; errors: " + "; ".join(errors[:3])))


def quantiles(xs):
    xs = sorted(xs)
    return statistics.median(xs), xs[min(len(xs) - 1, int(round(0.95 * (len(xs) - 1))))]


if first_pictures:
    print("Run to first picture: median %.1f s, 95th percentile %.1f s" % quantiles(first_pictures))
    print("Check: median %.1f s, 95th percentile %.1f s" % quantiles(checks))
print("server's peak memory: %.1f MiB" % (peak / 1024))
sys.exit(0 if not wrong and not errors else 1)
