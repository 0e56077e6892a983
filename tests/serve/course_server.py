"""A course server for the tests: a copy of the sample course in a folder
of its own (outside the checkout, which every build may read), the server
started on a free port, and clients that call its API as a student, the
teacher or a script would."""

import http.cookiejar
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


class Answer:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body

    def json(self):
        return json.loads(self.body)


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


class Client:
    """One browser or script: a cookie jar, or a Bearer token."""

    def __init__(self, base, token=None):
        self.base = base
        self.token = token
        self.jar = http.cookiejar.CookieJar()
        self.opener = urllib.request.build_opener(
            urllib.request.HTTPCookieProcessor(self.jar), NoRedirect())

    def call(self, method, path, body=None, headers=None, raw=None):
        data = raw if raw is not None else (json.dumps(body).encode() if body is not None else None)
        request = urllib.request.Request(self.base + path, data=data, method=method)
        if body is not None or method in ("POST", "PUT", "DELETE"):
            request.add_header("Content-Type", "application/json")
        if self.token:
            request.add_header("Authorization", "Bearer " + self.token)
        for k, v in (headers or {}).items():
            request.add_header(k, v)
        try:
            with self.opener.open(request, timeout=90) as r:
                return Answer(r.status, r.headers, r.read())
        except urllib.error.HTTPError as e:
            return Answer(e.code, e.headers, e.read())

    def get(self, path):
        return self.call("GET", path)

    def job(self, lab, kind, source):
        """Posts a job and follows it to its end; the job's last view."""
        a = self.call("POST", "/api/v1/labs/%s/jobs" % lab, {"kind": kind, "source": source})
        assert a.status == 202, (a.status, a.body)
        job, version = a.json()["job"], 0
        deadline = time.time() + 300
        while time.time() < deadline:
            view = self.get("/api/v1/jobs/%s?after=%d" % (job, version)).json()
            version = view["version"]
            if view["state"] in ("done", "replaced"):
                return view
        raise AssertionError("job %s did not end" % job)


class CourseServer:
    def __init__(self, program, course_source, extra_args=(), env=None, folder=None):
        self.program = program
        self.folder = folder or tempfile.mkdtemp(prefix="tessarel-course-")
        self.course = os.path.join(self.folder, "course")
        if not os.path.exists(self.course):
            shutil.copytree(course_source, self.course)
        self.extra_args = list(extra_args)
        self.env = dict(os.environ, **(env or {}))
        self.process = None

    def start(self):
        self.process = subprocess.Popen(
            [self.program, self.course, "--listen", "127.0.0.1:0"] + self.extra_args,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=self.env)
        lines = []
        deadline = time.time() + 60
        while time.time() < deadline:
            line = self.process.stdout.readline()
            if not line:
                raise AssertionError("tessarel-serve ended: %s %s" % (lines, self.process.stderr.read()))
            lines.append(line)
            if line.startswith("The teacher's page: "):
                self.teacher_link = line.split(": ", 1)[1].strip()
                self.base = self.teacher_link.split("/t/")[0]
                self.banner = lines
                self.links = self.read_links()
                return self
        raise AssertionError("tessarel-serve printed no teacher's link: %s" % lines)

    def read_links(self):
        import csv
        with open(os.path.join(self.course, "links.csv"), newline="") as f:
            return {row["id"]: row["link"] for row in csv.DictReader(f)}

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process:
            self.process.stdout.close()
            self.process.stderr.close()
        return self.process.returncode if self.process else None

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def token(self, who):
        link = self.teacher_link if who == "teacher" else self.links[who]
        return link.rsplit("/", 1)[1]

    def student(self, who):
        """A browser that has opened the student's link."""
        c = Client(self.base)
        a = c.get(self.links[who][len(self.base):])
        assert a.status == 303, (a.status, a.body)
        return c

    def teacher(self):
        c = Client(self.base)
        a = c.get(self.teacher_link[len(self.base):])
        assert a.status == 303, (a.status, a.body)
        return c
