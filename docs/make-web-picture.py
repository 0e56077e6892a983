#!/usr/bin/python3
"""make-web-picture.py -- docs/1-bit-ALU-web.png: the one-bit ALU run with
--web and opened in headless Chromium (Debian's, by selenium), after the
key a pressed in the page (z shows ONE). No display needed.
Usage: docs/make-web-picture.py [BUILD-DIR]   (build/ when not given)"""
import os, re, subprocess, sys, tempfile, time
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
run = subprocess.Popen([os.path.join(build, "circuits", "1-bit-ALU"), "--web"], env=env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       text=True)
url = re.search(r"Open (\S+) in a web browser", run.stderr.readline()).group(1)
profile = tempfile.TemporaryDirectory()
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
             "--user-data-dir=" + profile.name, "--window-size=1025,700"]:
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get(url)
    time.sleep(1.5)
    driver.find_element(By.ID, "view").send_keys("a")
    time.sleep(1.5)
    driver.save_screenshot(os.path.join(root, "docs", "1-bit-ALU-web.png"))
finally:
    driver.quit()
    run.terminate()
    run.wait()
print("wrote docs/1-bit-ALU-web.png")
