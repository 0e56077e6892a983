#!/usr/bin/python3
# A stand-in for tessarel-serve, to try the course pages in a browser: the
# API of src/serve/README.md kept in memory with canned answers. Two labs,
# one student (ada) and two more in the class table; a job waits in line,
# runs, and is done about a second later. Serves web/course/ at /course/,
# CodeMirror from Debian's libjs-codemirror, and the pages' own
# Content-Security-Policy.
#
#   tests/web/course/fake-server.py [PORT]      (8470 if none)
#   http://localhost:PORT/          the student's page (ada)
#   http://localhost:PORT/t/x       the teacher's page (sets the cookie)
#   http://localhost:PORT/s/x       back to the student
#
# What a source says decides the canned answer: "BUG" on a line fails the
# build there, "FAIL" fails one expectation of a check, "LOOP" makes a run
# take too long.
import http.server
import json
import os
import re
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "web", "course"))
CODEMIRROR = {
    "codemirror.js": "/usr/share/javascript/codemirror/lib/codemirror.js",
    "codemirror.css": "/usr/share/javascript/codemirror/lib/codemirror.css",
    "clike.js": "/usr/share/javascript/codemirror/mode/clike/clike.js",
}
CSP = ("default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
       "frame-src 'self'; connect-src 'self'; frame-ancestors 'self'; base-uri 'none'; "
       "form-action 'none'")
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8"}

STARTER = """// Half adder: sum and carry of two inputs.
#include <tessarel/tessarel.h>

int main(int argc, char** argv) {
    Tessarel::Circuit c("half adder");
    auto a = c.input("a"), b = c.input("b");
    c.output("sum", c.xorGate(a, b));
    c.output("carry", c.andGate(a, b));
    return Tessarel::main(c, argc, argv);
}
"""
LABS = {
    "half-adder": {
        "title": "Lab 1: a half adder",
        "handout": ("<h1>Lab 1: a half adder</h1><p>Build a <em>half adder</em> from one "
                    "<code>XOR</code> and one <code>AND</code> gate.</p><ol><li>Give it two "
                    "inputs, <code>a</code> and <code>b</code>.</li><li>Name its outputs "
                    "<code>sum</code> and <code>carry</code>.</li><li>Press <strong>Check</strong> "
                    "to see the timing diagram.</li></ol><pre><code>a b | sum carry\n"
                    "0 0 |  0    0\n0 1 |  1    0\n1 0 |  1    0\n1 1 |  0    1\n</code></pre>"),
        "starter": STARTER,
        "script": None,
    },
    "ripple-counter": {
        "title": "Lab 2: a ripple counter",
        "handout": ("<h1>Lab 2: a ripple counter</h1><p>Chain four T flip-flops so that each "
                    "one's output clocks the next.</p><p>The check counts sixteen clock "
                    "pulses and expects the count to wrap around.</p>"),
        "starter": "// Four-bit ripple counter.\n#include <tessarel/tessarel.h>\n\nint main(int argc, char** argv) {\n    Tessarel::Circuit c(\"counter\");\n    return Tessarel::main(c, argc, argv);\n}\n",
        "script": "clock 16\nexpect q == 0\n",
    },
}
ROSTER = [("s1", "Ada Lovelace"), ("s2", "Charles <b>Babbage</b>"), ("s3", "Grace Hopper")]
ME = "s1"

TIMING = """<svg xmlns="http://www.w3.org/2000/svg" width="420" height="110" font-family="monospace" font-size="12">
<script>alert('no script in a timing diagram runs')</script>
<text x="4" y="24">a</text><path d="M40 30 h40 v-20 h80 v20 h80 v-20 h80" fill="none" stroke="#1a5fb4"/>
<text x="4" y="60">b</text><path d="M40 66 h120 v-20 h160 v20 h40" fill="none" stroke="#1a5fb4"/>
<text x="4" y="96">sum</text><path d="M40 102 h40 v-20 h40 v20 h40 v-20 h80 v20 h40" fill="none" stroke="#c01c28"/>
</svg>"""

lock = threading.Condition()
state = {"job": 0, "run": 0, "class_version": 1, "links": 0}
jobs = {}          # id -> job dict (as the API gives it) plus "_" private fields
runs = {}          # id -> {"output", "state", "ended", "until"}
drafts = {}        # (student, lab) -> (source, saved)
submissions = {}   # (student, lab) -> [ {n, at, source, result, check} ]


def result(passed, failed, text, exit_status=0, cut=False):
    return {"passed": passed, "failed": failed, "result": text, "exit_status": exit_status,
            "output_cut": cut}


def seed():
    now = time.time()
    for k, (dt, passed, failed) in enumerate([(7200, 2, 2), (3000, 4, 0)]):
        sub = {"n": k + 1, "at": int(now - dt), "source": STARTER.replace("xorGate", "orGate") if failed else STARTER,
               "result": result(passed, failed, "failed" if failed else "passed")}
        sub["check"] = canned_check(sub["source"])
        submissions.setdefault(("s3", "half-adder"), []).append(sub)
    sub = {"n": 1, "at": int(now - 90000), "source": STARTER, "result": result(3, 1, "failed")}
    sub["check"] = canned_check(STARTER + "FAIL")
    submissions[("s1", "half-adder")] = [sub]
    drafts[("s1", "half-adder")] = (STARTER.replace("half adder", "my half adder"), int(now - 600))


def diagnostics(source):
    out = []
    for i, line in enumerate(source.split("\n")):
        col = line.find("BUG")
        if col >= 0:
            out.append({"line": i + 1, "column": col + 1, "severity": "error",
                        "message": "'BUG' was not declared in this scope"})
            out.append({"line": i + 1, "column": col + 1, "severity": "note",
                        "message": "suggested alternative: 'Bus'"})
    return out


def canned_check(source):
    fail = "FAIL" in source
    exps = [{"name": "sum is a xor b", "passed": True, "message": ""},
            {"name": "carry is a and b", "passed": not fail,
             "message": "at 40 ns carry was 0, expected 1 <when a=1, b=1>" if fail else ""},
            {"name": "outputs settle within 10 ns", "passed": True, "message": ""},
            {"name": "no wire is left floating", "passed": True, "message": ""}]
    failed = sum(1 for e in exps if not e["passed"])
    return {"result": result(4 - failed, failed, "failed" if failed else "passed"),
            "expectations": exps,
            "output": "half adder: 4 vectors applied\n<script>not run</script>\n",
            "errors": "warning: input b has no pull-up\n" if fail else "",
            "timing": TIMING}


def advance(job):
    """Move a job through its states on the clock; called under lock."""
    p = job["_"]
    t = time.time() - p["start"]
    before = (job["state"], job.get("place"), "build" in job, "run" in job)
    if job["state"] == "replaced":
        return
    if t < 0.6:
        job["state"], job["place"] = "queued", 3 - int(t / 0.2)
    else:
        job.pop("place", None)
        job["state"] = "running"
        if t >= 0.8 and "build" not in job:
            diags = diagnostics(p["source"])
            ok = not any(d["severity"] == "error" for d in diags)
            job["build"] = {"ok": ok, "diagnostics": diags,
                            "log": "".join("starter.cc:%d:%d: %s: %s\n" % (d["line"], d["column"], d["severity"], d["message"]) for d in diags)}
        if "build" in job and not job["build"]["ok"]:
            job["state"] = "done"
        elif t >= 1.0 and job["kind"] == "run" and "run" not in job:
            state["run"] += 1
            rid = str(state["run"])
            loop = "LOOP" in p["source"]
            runs[rid] = {"run": rid, "state": "running", "output": "", "ended": None,
                         "until": time.time() + (4 if loop else 6), "loop": loop}
            job["run"] = {"run": rid, "live": "/live/fake/%s/" % rid}
        elif job["kind"] == "run" and "run" in job:
            r = runs[job["run"]["run"]]
            settle_run(r)
            if r["state"] == "ended":
                job["state"] = "done"
        elif t >= 1.3 and job["kind"] in ("build", "check", "submit"):
            job["state"] = "done"
            if job["kind"] in ("check", "submit"):
                job["check"] = canned_check(p["source"])
            if job["kind"] == "submit":
                key = (p["student"], p["lab"])
                subs = submissions.setdefault(key, [])
                n = len(subs) + 1
                subs.append({"n": n, "at": int(time.time()), "source": p["source"],
                             "result": job["check"]["result"], "check": job["check"]})
                job["submission"] = n
                state["class_version"] += 1
                lock.notify_all()
    if (job["state"], job.get("place"), "build" in job, "run" in job) != before:
        job["version"] += 1


def settle_run(r):
    if r["state"] == "running":
        r["output"] = "".join("tick %d: sum=%d carry=%d\n" % (i, i % 2, i // 3 % 2)
                              for i in range(int(6 - (r["until"] - time.time())) * 3))
        if time.time() >= r["until"]:
            r["state"], r["ended"] = "ended", "timeout" if r["loop"] else "exit 0"


def labs_for(student):
    out = []
    for name, lab in LABS.items():
        subs = submissions.get((student, name), [])
        best = max((s["result"] for s in subs), key=lambda r: (r["passed"] - r["failed"]), default=None)
        out.append({"name": name, "title": lab["title"], "draft": (student, name) in drafts,
                    "submissions": len(subs), "best": best, "last": subs[-1]["result"] if subs else None})
    return out


def class_table():
    students = []
    for sid, name in ROSTER:
        labs = {}
        for lab in labs_for(sid):
            subs = submissions.get((sid, lab["name"]), [])
            if subs:
                labs[lab["name"]] = {"best": lab["best"], "last": lab["last"], "at": subs[-1]["at"],
                                     "count": len(subs)}
        students.append({"id": sid, "name": name, "labs": labs})
    return {"version": state["class_version"], "labs": list(LABS), "students": students}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if os.environ.get("FAKE_SERVER_LOG"):
            super().log_message(fmt, *args)

    def role(self):
        cookie = self.headers.get("Cookie") or ""
        return "teacher" if "tessarel_session=teacher" in cookie else "student"

    def send(self, code, body, ctype="application/json", extra=None):
        data = body if isinstance(body, bytes) else (
            json.dumps(body).encode() if ctype == "application/json" else body.encode())
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        if ctype.startswith("text/html"):
            self.send_header("Content-Security-Policy", CSP)
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(data)

    def error(self, code, why):
        self.send(code, {"error": why})

    def body(self):
        n = int(self.headers.get("Content-Length") or 0)
        data = self.rfile.read(n) if n else b""
        if self.command != "GET" and "application/json" not in (self.headers.get("Content-Type") or ""):
            raise ValueError("a call that changes state must be sent as application/json")
        return json.loads(data or b"{}")

    def do_GET(self): self.route()
    def do_POST(self): self.route()
    def do_PUT(self): self.route()
    def do_DELETE(self): self.route()

    def route(self):
        url = urllib.parse.urlsplit(self.path)
        path, query = url.path, urllib.parse.parse_qs(url.query)
        try:
            body = self.body()
        except ValueError as e:
            return self.error(415, str(e))
        m = re.fullmatch(r"/([st])/[^/]+", path)
        if m:
            role = "teacher" if m.group(1) == "t" else "student"
            return self.send(303, b"", "text/plain", {
                "Location": "/teacher" if role == "teacher" else "/",
                "Set-Cookie": "tessarel_session=%s; HttpOnly; SameSite=Strict; Path=/" % role})
        if path in ("/", "/teacher"):
            path = "/course/" + ("student.html" if path == "/" else "teacher.html")
        if path.startswith("/course/codemirror/"):
            f = CODEMIRROR.get(path.rsplit("/", 1)[1])
            return self.file(f) if f else self.error(404, "no such file")
        if path.startswith("/course/"):
            name = path[len("/course/"):]
            if re.fullmatch(r"[a-z]+\.(html|js|css)", name):
                return self.file(os.path.join(PAGES, name))
            return self.error(404, "no such file")
        if path.startswith("/live/"):
            return self.send(200, "<!DOCTYPE html><html><body><p>The live view of run %s</p></body></html>"
                             % path.split("/")[3], "text/html; charset=utf-8")
        if path.startswith("/api/v1/"):
            with lock:
                return self.api(path[len("/api/v1/"):].split("/"), query, body)
        return self.error(404, "no such page")

    def file(self, f):
        try:
            with open(f, "rb") as fh:
                data = fh.read()
        except OSError:
            return self.error(404, "no such file")
        self.send(200, data, TYPES.get(os.path.splitext(f)[1], "application/octet-stream"))

    def api(self, p, q, body):
        teacher = self.role() == "teacher"
        me = None if teacher else ME
        method = self.command
        after = lambda: int((q.get("after") or ["0"])[0])
        if p == ["me"]:
            return self.send(200, {"role": "teacher"} if teacher else {"role": "student", "id": ME, "name": "Ada"})
        if p == ["labs"] and me:
            return self.send(200, {"labs": labs_for(me)})
        if len(p) >= 2 and p[0] == "labs" and p[1] in LABS:
            lab = p[1]
            if len(p) == 2 and me:
                d = drafts.get((me, lab))
                L = LABS[lab]
                return self.send(200, {"name": lab, "title": L["title"], "handout": L["handout"],
                                       "starter": L["starter"], "script": L["script"],
                                       "draft": d[0] if d else None, "saved": d[1] if d else None})
            if p[2:] == ["draft"] and method == "PUT" and me:
                if "NOSAVE" in body.get("source", ""):
                    return self.error(507, "the course's disk is full")
                drafts[(me, lab)] = (body["source"], int(time.time()))
                return self.send(200, {"saved": drafts[(me, lab)][1]})
            if p[2:] == ["jobs"] and method == "POST":
                if body.get("kind") not in ("build", "run", "check", "submit"):
                    return self.error(400, "kind must be build, run, check or submit")
                who = me or "teacher"
                for j in jobs.values():
                    if j["_"]["student"] == who and j["state"] == "queued":
                        j["state"] = "replaced"
                        j["version"] += 1
                state["job"] += 1
                jid = str(state["job"])
                jobs[jid] = {"job": jid, "kind": body["kind"], "state": "queued", "place": 3, "version": 1,
                             "_": {"start": time.time(), "source": body.get("source", ""), "student": who, "lab": lab}}
                lock.notify_all()
                return self.send(202, {"job": jid})
            if p[2:] == ["submissions"] and me:
                return self.send(200, {"submissions": [{k: s[k] for k in ("n", "at", "result")}
                                                       for s in submissions.get((me, lab), [])]})
            if len(p) == 4 and p[2] == "submissions" and me:
                for s in submissions.get((me, lab), []):
                    if str(s["n"]) == p[3]:
                        return self.send(200, s)
        if len(p) == 2 and p[0] == "jobs" and p[1] in jobs:
            job = jobs[p[1]]
            deadline = time.time() + 20
            while True:
                advance(job)
                if job["version"] > after() or time.time() >= deadline:
                    return self.send(200, {k: v for k, v in job.items() if k != "_"})
                lock.wait(0.05)
        if len(p) == 2 and p[0] == "runs" and p[1] in runs:
            r = runs[p[1]]
            if method == "DELETE":
                r["state"], r["ended"] = "ended", "ended by the page"
                return self.send(200, {"state": "ended"})
            settle_run(r)
            return self.send(200, {k: r[k] for k in ("run", "state", "output", "ended")})
        if teacher and p == ["class"]:
            deadline = time.time() + 20
            while state["class_version"] <= after() and time.time() < deadline:
                lock.wait(1)
            return self.send(200, class_table())
        if teacher and p == ["class.csv"]:
            lab = (q.get("lab") or [""])[0]
            rows = ["student,passed,failed,result,exit_status,output_cut"]
            for sid, _ in ROSTER:
                subs = submissions.get((sid, lab), [])
                if subs:
                    r = subs[-1]["result"]
                    rows.append("%s,%d,%d,%s,%s,%s" % (sid, r["passed"], r["failed"], r["result"],
                                                        r["exit_status"], str(r["output_cut"]).lower()))
            return self.send(200, "\n".join(rows) + "\n", "text/csv")
        if teacher and len(p) >= 4 and p[0] == "students" and p[2] == "labs":
            sid, lab = p[1], p[3]
            if sid in dict(ROSTER) and lab in LABS:
                subs = submissions.get((sid, lab), [])
                if len(p) == 4:
                    d = drafts.get((sid, lab))
                    return self.send(200, {"draft": d[0] if d else None, "saved": d[1] if d else None,
                                           "submissions": [{k: s[k] for k in ("n", "at", "result")} for s in subs]})
                if len(p) == 6 and p[4] == "submissions":
                    for s in subs:
                        if str(s["n"]) == p[5]:
                            return self.send(200, s)
        if teacher and len(p) == 3 and p[0] == "students" and p[2] == "link" and method == "POST":
            if p[1] in dict(ROSTER):
                state["links"] += 1
                return self.send(200, {"link": "http://localhost/s/new%04d%s" % (state["links"], p[1])})
        return self.error(404, "no such thing")


def main():
    seed()
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8470
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    print("fake course server on http://127.0.0.1:%d/" % port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
