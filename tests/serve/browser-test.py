#!/usr/bin/python3
"""The course server's pages in headless Chromium, as a class uses them: a
student opens a link, writes, runs and sees the live schematic change at a
key, checks and submits; a reload keeps the draft; the teacher's table
shows the result; a student's name, source and output with markup in them
show as text in the teacher's page.

browser-test.py TESSAREL_SERVE EXAMPLES_DIR [--pictures DIR]
With --pictures, saves the student's and the teacher's page as PNG there."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_server import CourseServer  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

PROGRAM, EXAMPLES = sys.argv[1], sys.argv[2]
PICTURES = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--pictures" else None
with open(os.path.join(EXAMPLES, "course", "inverter.cc")) as f:
    RIGHT = f.read()

failures = []


def check(ok, what):
    print(("PASS " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait(driver, script, seconds=60, *args):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = driver.execute_script(script, *args)
        if value:
            return value
        time.sleep(0.1)
    return None


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--window-size=1280,800"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


# The drawing's checksum in the live view's frame.
SUM = """
    const c = document.getElementById('schematic');
    if (!c || !window.webViewStats || window.webViewStats.frames == 0) return null;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum = (sum * 31 + (d[i] << 16 | d[i + 1] << 8 | d[i + 2])) >>> 0;
    return sum;
"""


def settled(driver):
    last, since, deadline = None, time.time(), time.time() + 15
    while time.time() < deadline:
        s = driver.execute_script(SUM)
        if s != last:
            last, since = s, time.time()
        elif s is not None and time.time() - since > 0.5:
            break
        time.sleep(0.05)
    return last


server = CourseServer(PROGRAM, os.path.join(EXAMPLES, "course-server"),
                      env={"GRADE_TIMEOUT": "20"})
# Eve's markup is for the test; the pictures show the sample class alone.
if not PICTURES:
    with open(os.path.join(server.course, "roster.csv"), "a") as f:
        f.write('eve,"<script>window.pwned=1</script><b>Eve</b>"\n')
server.start()
profiles = [tempfile.TemporaryDirectory() for _ in range(2)]
drivers = []
try:
    # ---- A STUDENT ----
    page = browser(profiles[0].name)
    drivers.append(page)
    page.get(server.links["ada"])
    check(page.current_url == server.base + "/", "the link leaves the address bar for the page")
    page.get(server.base + "/#inverter")
    check(wait(page, "const h = document.querySelector('#handout h1');"
                     "return document.querySelector('.CodeMirror') && h && h.textContent") == "An inverter",
          "the lab opens: its handout beside the editor")
    page.execute_script("document.querySelector('.CodeMirror').CodeMirror.setValue(arguments[0])", RIGHT)
    check(wait(page, "return /^saved/.test(document.getElementById('save-status').textContent)", 20),
          "the draft is saved as one types: '%s'" % page.find_element(By.ID, "save-status").text)

    page.find_element(By.ID, "run").click()
    frame = wait(page, "return document.querySelector('iframe.live')", 120)
    check(frame is not None, "Run shows the live view in the page")
    if frame:
        page.switch_to.frame(frame)
        before = settled(page)
        check(before is not None, "the live view draws the schematic")
        page.find_element(By.ID, "view").send_keys("i")
        deadline, after = time.time() + 10, before
        while time.time() < deadline and after == before:
            after = page.execute_script(SUM)
            time.sleep(0.05)
        check(after != before, "the key i toggles the switch, and the probe's pane changes")
        page.switch_to.default_content()
        if PICTURES:
            time.sleep(0.5)
            page.save_screenshot(os.path.join(PICTURES, "course-student.png"))
        page.find_element(By.CSS_SELECTOR, ".live-bar button").click()
        check(wait(page, "return /ended/.test(document.getElementById('result').textContent)", 20),
              "Stop ends the run and its output is shown")

    page.find_element(By.ID, "check").click()
    check(wait(page, "return document.querySelectorAll('#result tr.passed').length == 4", 120),
          "Check shows the four expectations passed")
    check(wait(page, "const i = document.querySelector('#result img.timing');"
                     "return i && i.src.startsWith('data:image/svg+xml') && i.naturalWidth > 0", 10),
          "Check shows the run's timing diagram")
    page.find_element(By.ID, "submit").click()
    check(wait(page, "return /Submitted as #1/.test(document.getElementById('result').textContent)", 120),
          "Submit keeps it as submission #1")
    page.refresh()
    check(wait(page, "const e = document.querySelector('.CodeMirror');"
                     "return e && e.CodeMirror.getValue() == arguments[0]", 20, RIGHT),
          "a reload shows the draft")
    errors = [e for e in page.get_log("browser") if e["level"] == "SEVERE"]
    check(not errors, "the student's page logs no error: %s" % errors[:2])

    # ---- EVE: MARKUP IN HER NAME, HER SOURCE AND HER OUTPUT ----
    eve = server.student("ben" if PICTURES else "eve")
    hostile = RIGHT.replace("void simnet() {",
                            "// <script>window.pwned=2</script>\n#include <cstdio>\nvoid simnet() {\n"
                            "    std::printf(\"<img src=x onerror=window.pwned=3>\\n\");")
    eve.job("inverter", "submit", hostile)

    # ---- THE TEACHER ----
    teacher = browser(profiles[1].name)
    drivers.append(teacher)
    teacher.get(server.teacher_link)
    check(teacher.current_url == server.base + "/teacher", "the teacher's link opens the class table")
    names = wait(teacher, "const r = [...document.querySelectorAll('#class-body tr')];"
                          "return r.length == arguments[0] && r.map(x => x.cells[0].textContent)",
                 20, 3 if PICTURES else 4)
    check(PICTURES or (names and any("<script>window.pwned=1</script><b>Eve</b>" in n for n in names)),
          "a name with markup shows as text: %s" % names)
    cell = wait(teacher, "const r = [...document.querySelectorAll('#class-body tr')]"
                         ".find(x => x.cells[0].textContent.includes('Ada'));"
                         "return r && r.cells[1].textContent", 20)
    check(cell and "4/4" in cell, "the table shows Ada's submission: %s" % cell)
    if PICTURES:
        teacher.save_screenshot(os.path.join(PICTURES, "course-teacher.png"))
        sys.exit(1 if failures else 0)
    teacher.execute_script("[...document.querySelectorAll('#class-body tr')]"
                           ".find(x => x.cells[0].textContent.includes('Eve')).cells[1]"
                           ".querySelector('button').click()")
    shown = wait(teacher, "const e = document.querySelector('#detail .CodeMirror');"
                          "const t = document.getElementById('detail').textContent;"
                          "return e && /onerror/.test(t) && e.CodeMirror.getValue()", 30)
    check(shown and "<script>window.pwned=2</script>" in shown, "her source shows as text")
    check("<img src=x onerror=window.pwned=3>" in teacher.find_element(By.ID, "detail").text,
          "her program's output shows as text")
    check(teacher.execute_script("return window.pwned === undefined") and
          not teacher.find_elements(By.CSS_SELECTOR, "#class b, #detail img[src='x']"),
          "no markup of hers became part of the page, and no script of hers ran")
finally:
    for d in drivers:
        d.quit()
    server.stop()
    server.remove()

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
