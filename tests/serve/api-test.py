#!/usr/bin/python3
"""The course server's API as the pages and scripts use it: sessions and
who may see what, drafts, checks and submissions in grade.sh's words, the
class table and its CSV, a link reissued, a restart that keeps everything,
and hostile submissions contained.

api-test.py TESSAREL_SERVE EXAMPLES_DIR [--database URL]"""

import os
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_server import Client, CourseServer  # noqa: E402

PROGRAM, EXAMPLES = sys.argv[1], sys.argv[2]
DATABASE = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--database" else None
COURSE = os.path.join(EXAMPLES, "course-server")


def example(name):
    with open(os.path.join(EXAMPLES, "course", name)) as f:
        return f.read()


RIGHT = example("inverter.cc")
WRONG = example("students/ben.cc")
BROKEN = example("students/cleo ray.cc")

# The inverter, after a deed its simnet tries first; it prints what it
# managed, which must never be anything.
def hostile(deed, includes=""):
    return ("#include \"Tessarel.h\"\n#include <cstdio>\n#include <unistd.h>\n" + includes +
            "void simnet() {\n" + deed + "\n" + RIGHT.split("void simnet() {", 1)[1])


class CourseServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        args = ["--database", DATABASE] if DATABASE else []
        env = {"GRADE_TIMEOUT": "6", "GRADE_OUTPUT_LIMIT": "65536"}
        cls.server = CourseServer(PROGRAM, COURSE, args, env).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.server.remove()

    def test_links_sessions_and_who_may_call(self):
        s = self.server
        # A link opens a session whose cookie scripts cannot read and other
        # sites cannot send.
        c = Client(s.base)
        a = c.get("/s/" + s.token("ada"))
        self.assertEqual(a.status, 303)
        self.assertEqual(a.headers["Location"], "/")
        cookie = a.headers["Set-Cookie"]
        for flag in ("HttpOnly", "SameSite=Strict", "Path=/"):
            self.assertIn(flag, cookie)
        self.assertEqual(c.get("/api/v1/me").json(),
                         {"role": "student", "id": "ada", "name": "Ada Lovelace"})
        # Bad or missing credentials.
        for path in ("/s/" + "0" * 48, "/s/" + s.token("teacher"), "/t/" + s.token("ada"), "/s/short"):
            self.assertEqual(Client(s.base).get(path).status, 403, path)
        self.assertEqual(Client(s.base).get("/api/v1/me").status, 401)
        self.assertEqual(Client(s.base, "f" * 48).get("/api/v1/me").status, 401)
        # Every page carries a policy that runs no script of anyone else's.
        page = c.get("/")
        self.assertEqual(page.status, 200)
        self.assertIn("script-src 'self'", page.headers["Content-Security-Policy"])
        self.assertEqual(page.headers["Referrer-Policy"], "no-referrer")
        # A change must come as JSON from this site; no GET changes anything.
        draft = "/api/v1/labs/inverter/draft"
        self.assertEqual(c.call("PUT", draft, raw=b"source=x",
                                headers={"Content-Type": "application/x-www-form-urlencoded"}).status, 403)
        self.assertEqual(c.call("PUT", draft, {"source": "x"},
                                headers={"Origin": "http://elsewhere.example"}).status, 403)
        self.assertEqual(c.call("PUT", draft, raw=b"{" * 10 + b" " * (2 << 20)).status, 413)
        self.assertEqual(c.call("PUT", draft, raw=b"not json").status, 400)
        # The teacher's calls are not there for a student: the same 404 as nothing.
        for path in ("/api/v1/class", "/api/v1/class.csv?lab=inverter",
                     "/api/v1/students/ben/labs/inverter", "/api/v1/students/nobody/labs/inverter",
                     "/api/v1/labs/nolab", "/api/v1/labs/inverter/submissions/999"):
            a = c.get(path)
            self.assertEqual((a.status, a.json()), (404, {"error": "no such thing"}), path)
        self.assertEqual(c.call("POST", "/api/v1/students/ben/link", {}).status, 404)
        # The script is the teacher's to show.
        self.assertIsNone(c.get("/api/v1/labs/inverter").json()["script"])
        self.assertIn("expect out ONE", s.teacher().get("/api/v1/labs/inverter").json()["script"])

    def test_draft_check_submit_and_the_class_table(self):
        s = self.server
        ada, ben = s.student("ada"), s.student("ben")
        lab = ada.get("/api/v1/labs/inverter").json()
        self.assertEqual(lab["title"], "An inverter")
        self.assertIn("<h1>An inverter</h1>", lab["handout"])
        self.assertIn("Probe(SD(\"1c\"", lab["starter"])
        self.assertEqual(ada.call("PUT", "/api/v1/labs/inverter/draft", {"source": RIGHT}).status, 200)
        self.assertEqual(ada.get("/api/v1/labs/inverter").json()["draft"], RIGHT)
        self.assertIsNone(ben.get("/api/v1/labs/inverter").json()["draft"])

        # A build that fails: its errors at their lines.
        built = ada.job("inverter", "build", BROKEN)
        self.assertFalse(built["build"]["ok"])
        lines = [d["line"] for d in built["build"]["diagnostics"] if d["severity"] == "error"]
        self.assertTrue(lines, built["build"]["log"])
        self.assertTrue(all(1 <= n <= len(BROKEN.splitlines()) for n in lines))

        # A check: each expectation, and the timing diagram.
        check = ada.job("inverter", "check", RIGHT)["check"]
        self.assertEqual(check["result"], {"passed": 4, "failed": 0, "result": "passed",
                                           "exit_status": 0, "output_cut": False})
        self.assertEqual([e["name"] for e in check["expectations"]],
                         ["inverter.test:6 expect out ONE", "inverter.test:10 expect out XXX",
                          "inverter.test:11 expect out ZERO", "inverter.test:14 expect out ONE"])
        self.assertTrue(check["timing"].startswith("<?xml"))

        # Submissions, numbered for each student; ben's wrong one fails.
        first = ada.job("inverter", "submit", BROKEN)
        self.assertEqual((first["submission"], first["check"]["result"]["result"]), (1, "build failed"))
        second = ada.job("inverter", "submit", RIGHT)
        self.assertEqual(second["submission"], 2)
        wrong = ben.job("inverter", "submit", WRONG)
        self.assertEqual(wrong["submission"], 1)
        r = wrong["check"]["result"]
        self.assertEqual((r["result"], r["exit_status"], r["passed"] + r["failed"]), ("failed", 3, 4))
        self.assertTrue(any(not e["passed"] and e["message"] for e in wrong["check"]["expectations"]))

        # Each sees their own: ben's number 2 does not exist, ada's is not his.
        self.assertEqual(ada.get("/api/v1/labs/inverter/submissions/2").json()["source"], RIGHT)
        self.assertEqual(ben.get("/api/v1/labs/inverter/submissions/2").status, 404)
        self.assertEqual(ben.get("/api/v1/jobs/" + second["job"]).status, 404)
        listed = ada.get("/api/v1/labs/inverter/submissions").json()["submissions"]
        self.assertEqual([x["result"]["result"] for x in listed], ["build failed", "passed"])
        labs = {l["name"]: l for l in ada.get("/api/v1/labs").json()["labs"]}
        self.assertEqual((labs["inverter"]["submissions"], labs["inverter"]["best"]["result"],
                          labs["inverter"]["last"]["result"], labs["inverter"]["draft"]),
                         (2, "passed", "passed", True))

        # The teacher's table and CSV, also for a script with the teacher's token.
        table = s.teacher().get("/api/v1/class").json()
        rows = {r["id"]: r for r in table["students"]}
        self.assertEqual(table["labs"], ["inverter", "rom-counter"])
        self.assertEqual(rows["ada"]["labs"]["inverter"]["count"], 2)
        self.assertEqual(rows["ben"]["labs"]["inverter"]["last"]["result"], "failed")
        self.assertEqual(rows["cleo"]["labs"], {})
        csv = Client(s.base, s.token("teacher")).get("/api/v1/class.csv?lab=inverter")
        self.assertEqual(csv.headers["Content-Type"], "text/csv; charset=utf-8")
        self.assertEqual(csv.body.decode().splitlines(),
                         ["student,passed,failed,result,exit_status,output_cut",
                          "ada,4,0,passed,0,no",
                          "ben,%d,%d,failed,3,no" % (r["passed"], r["failed"]),
                          "cleo,0,0,not submitted,,no"])
        self.assertEqual(Client(s.base, s.token("ada")).get("/api/v1/class.csv?lab=inverter").status, 404)

        # The teacher runs a student's source as their own job; only
        # students submit.
        teacher = s.teacher()
        self.assertEqual(teacher.job("inverter", "check", WRONG)["check"]["result"]["result"], "failed")
        self.assertEqual(teacher.call("POST", "/api/v1/labs/inverter/jobs",
                                      {"kind": "submit", "source": RIGHT}).status, 403)

        # A long poll of the table answers when a submission changes it.
        teacher = s.teacher()
        version = teacher.get("/api/v1/class").json()["version"]
        answer = {}
        poll = threading.Thread(target=lambda: answer.update(
            teacher.get("/api/v1/class?after=%d" % version).json()))
        poll.start()
        s.student("cleo").job("inverter", "submit", RIGHT)
        poll.join(30)
        self.assertGreater(answer["version"], version)
        self.assertIn("inverter", {r["id"]: r for r in answer["students"]}["cleo"]["labs"])

    def test_a_data_file_reaches_the_build_and_the_run(self):
        source = example("rom-counter.cc")
        check = self.server.student("cleo").job("rom-counter", "check", source)["check"]
        self.assertEqual(check["result"]["result"], "passed", check["errors"][-2000:])

    def test_a_new_link_revokes_the_old(self):
        s = self.server
        old = s.token("cleo")
        session = s.student("cleo")
        a = s.teacher().call("POST", "/api/v1/students/cleo/link", {})
        link = a.json()["link"]
        self.assertTrue(link.startswith(s.base + "/s/"))
        self.assertEqual(Client(s.base).get("/s/" + old).status, 403)
        self.assertEqual(session.get("/api/v1/me").status, 401)
        self.assertEqual(Client(s.base).get(link[len(s.base):]).status, 303)
        s.links["cleo"] = link

    def test_hostile_submissions_are_contained(self):
        s = self.server
        course = s.course
        cases = [
            # (what it does, the source, what its result must be)
            ("an endless loop", hostile("for (;;) {}"), "timeout"),
            ("endless output", hostile("for (;;) std::puts(\"spam spam spam\");"), "timeout"),
            ("a bounded fork bomb",
             hostile("for (int i = 0; i < 12; i++) if (fork() < 0) break;"), None),
            ("reading the database and another's folder",
             hostile("const char* p[] = {\"%s/course.db\", \"%s/links.csv\", \"%s/roster.csv\", \"/etc/shadow\"};"
                     " for (const char* f : p) if (std::FILE* h = std::fopen(f, \"r\")) std::printf(\"CAN READ %%s\\n\", f);"
                     % (course, course, course)), "passed"),
            ("writing outside its folder",
             hostile("const char* p[] = {\"%s/labs/inverter/inverter.test\", \"%s/escape\", \"/usr/escape\"};"
                     " for (const char* f : p) if (std::FILE* h = std::fopen(f, \"w\")) std::printf(\"CAN WRITE %%s\\n\", f);"
                     % (course, course)), "passed"),
        ]
        for what, source, expected in cases:
            with self.subTest(what):
                check = s.student("ben").job("inverter", "check", source)["check"]
                if expected:
                    self.assertEqual(check["result"]["result"], expected, check["errors"][-1000:])
                self.assertNotIn("CAN ", check["output"])
                if what == "endless output":
                    self.assertTrue(check["result"]["output_cut"])
                    self.assertLessEqual(len(check["output"]), 65536 + 100)
        self.assertFalse(os.path.exists(os.path.join(course, "escape")))
        with open(os.path.join(course, "labs", "inverter", "inverter.test")) as f:
            self.assertIn("expect out ONE", f.read())
        # A build cannot read them either.
        built = s.student("ben").job("inverter", "build", "#include \"%s/course.db\"\n" % course)
        self.assertFalse(built["build"]["ok"])
        # Nothing of theirs is left running: the kernel ends a sandbox's
        # processes as its first one ends, in a moment.
        if os.geteuid() == 0:
            for _ in range(50):
                left = subprocess.run(["pgrep", "-u", "nobody", "-l"], capture_output=True, text=True).stdout
                if not left:
                    break
                time.sleep(0.1)
            self.assertEqual(left, "")

    def test_one_job_of_a_student_at_a_time_the_newest_waiting(self):
        cleo = self.server.student("cleo")
        post = lambda kind, source: cleo.call("POST", "/api/v1/labs/inverter/jobs",
                                              {"kind": kind, "source": source}).json()["job"]
        busy = post("check", hostile("for (;;) {}"))  # runs until the time limit
        deadline = time.time() + 60
        while cleo.get("/api/v1/jobs/" + busy).json()["state"] != "running" and time.time() < deadline:
            time.sleep(0.1)
        first = post("build", RIGHT)
        waiting = cleo.get("/api/v1/jobs/" + first).json()
        self.assertEqual((waiting["state"], waiting["place"]), ("queued", 1))
        second = post("build", RIGHT)
        self.assertEqual(cleo.get("/api/v1/jobs/" + first).json()["state"], "replaced")
        view, version = None, 0
        while time.time() < deadline:
            view = cleo.get("/api/v1/jobs/%s?after=%d" % (second, version)).json()
            version = view["version"]
            if view["state"] == "done":
                break
        self.assertTrue(view["build"]["ok"])
        self.assertEqual(cleo.get("/api/v1/jobs/" + busy).json()["check"]["result"]["result"], "timeout")

    def test_submit_from_a_terminal(self):
        s = self.server
        submit = os.path.join(os.path.dirname(os.path.abspath(PROGRAM)), "tessarel-submit")
        folder = os.path.join(s.folder, "mine")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "inverter.cc")
        with open(path, "w") as f:
            f.write(WRONG)
        env = dict(os.environ, TESSAREL_LINK=s.links["ben"])
        r = subprocess.run([submit, "inverter", path], capture_output=True, text=True, env=env, timeout=300)
        self.assertEqual(r.returncode, 3, r.stdout + r.stderr)
        self.assertRegex(r.stdout, r"\ninverter submission #\d+: failed \(\d passed, \d failed\)\n$")
        self.assertIn("FAIL inverter.test:", r.stdout)
        for args, env, status, text in [
            (["inverter", path], dict(os.environ, TESSAREL_LINK=""), 2, "no link"),
            (["inverter", path], dict(os.environ, TESSAREL_LINK=s.base + "/s/" + "0" * 48), 2, "answered 401"),
            (["nolab", path], env, 2, "answered 404"),
            (["inverter", folder + "/none.cc"], env, 2, "cannot be read"),
        ]:
            r = subprocess.run([submit] + args, capture_output=True, text=True, env=env, timeout=60)
            self.assertEqual((r.returncode, text in r.stderr), (status, True), r.stderr)

    def test_zz_a_restart_keeps_drafts_submissions_and_links(self):
        s = self.server
        ada = s.student("ada")
        ada.call("PUT", "/api/v1/labs/rom-counter/draft", {"source": "// kept\n"})
        before = ada.get("/api/v1/labs/inverter/submissions").json()
        token = s.token("ada")
        self.assertEqual(s.stop(), 0)
        s.start()
        self.assertEqual(s.token("ada"), token)
        ada = s.student("ada")
        self.assertEqual(ada.get("/api/v1/labs/rom-counter").json()["draft"], "// kept\n")
        self.assertEqual(ada.get("/api/v1/labs/inverter/submissions").json(), before)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
