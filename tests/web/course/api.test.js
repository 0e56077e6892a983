// The course pages' calls (web/course/api.js) against a fake fetch: the
// request each builds, the answers read, the errors thrown, the long polls.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { makeApi } = require("../../../web/course/api.js");

// A fetch that records each request and answers from `answers` in turn:
// [status, body] (body an object, or a string that is no JSON), or an
// Error for a network failure.
function fakeFetch(answers) {
  const requests = [];
  const fetch = async (path, init) => {
    requests.push(Object.assign({ path }, init));
    const a = answers.shift();
    if (a instanceof Error) throw a;
    const [status, body] = a || [200, {}];
    return { ok: status >= 200 && status < 300, status,
             json: async () => typeof body === "string" ? JSON.parse(body) : body };
  };
  return { fetch, requests };
}

test("each call is the method, path and body the server takes", async () => {
  const json = { "Content-Type": "application/json", Accept: "application/json" };
  const get = { Accept: "application/json" };
  const cases = [
    [(a) => a.me(), "GET", "/api/v1/me", get, undefined],
    [(a) => a.labs(), "GET", "/api/v1/labs", get, undefined],
    [(a) => a.lab("half-adder"), "GET", "/api/v1/labs/half-adder", get, undefined],
    [(a) => a.saveDraft("l1", "int main() {}\n"), "PUT", "/api/v1/labs/l1/draft", json, { source: "int main() {}\n" }],
    [(a) => a.startJob("l1", "check", "x"), "POST", "/api/v1/labs/l1/jobs", json, { kind: "check", source: "x" }],
    [(a) => a.waitJob("17", 4), "GET", "/api/v1/jobs/17?after=4", get, undefined],
    [(a) => a.run("9"), "GET", "/api/v1/runs/9", get, undefined],
    [(a) => a.endRun("9"), "DELETE", "/api/v1/runs/9", json, {}],
    [(a) => a.submissions("l1"), "GET", "/api/v1/labs/l1/submissions", get, undefined],
    [(a) => a.submission("l1", 3), "GET", "/api/v1/labs/l1/submissions/3", get, undefined],
    [(a) => a.waitClass(12), "GET", "/api/v1/class?after=12", get, undefined],
    [(a) => a.studentLab("s_1", "l-2"), "GET", "/api/v1/students/s_1/labs/l-2", get, undefined],
    [(a) => a.studentSubmission("s1", "l1", 2), "GET", "/api/v1/students/s1/labs/l1/submissions/2", get, undefined],
    [(a) => a.newLink("s1"), "POST", "/api/v1/students/s1/link", json, {}],
  ];
  for (const [call, method, path, headers, body] of cases) {
    const { fetch, requests } = fakeFetch([[200, { fine: true }]]);
    assert.deepStrictEqual(await call(makeApi(fetch)), { fine: true }, path);
    const r = requests[0];
    assert.deepStrictEqual([r.method, r.path, r.headers, r.credentials], [method, path, headers, "same-origin"]);
    assert.deepStrictEqual(r.body === undefined ? undefined : JSON.parse(r.body), body, path);
    assert.strictEqual(r.keepalive, undefined, path);
  }
  assert.strictEqual(makeApi(null).classCsvAddress("half adder"), "/api/v1/class.csv?lab=half%20adder");
});

test("a draft saved as the page closes asks for keepalive", async () => {
  const { fetch, requests } = fakeFetch([[200, { saved: 5 }]]);
  assert.deepStrictEqual(await makeApi(fetch).saveDraft("l1", "s", true), { saved: 5 });
  assert.strictEqual(requests[0].keepalive, true);
});

test("an answer other than 2xx throws the server's own words", async () => {
  const cases = [
    [[404, { error: "no such lab" }], "no such lab", 404],
    [[400, { error: "kind must be build, run, check or submit" }], "kind must be build, run, check or submit", 400],
    [[502, "<html>bad gateway</html>"], "the server answered 502", 502],   // no JSON from a proxy
    [[500, { message: "x" }], "the server answered 500", 500],
    [new TypeError("Failed to fetch"), "the server cannot be reached", 0],
  ];
  for (const [answer, message, status] of cases) {
    const { fetch } = fakeFetch([answer]);
    await assert.rejects(makeApi(fetch).labs(), (e) => e instanceof Error && e.message === message && e.status === status,
                         message);
  }
});

test("following a job asks for each version after the last, until it is done", async () => {
  const job = (version, state, extra) => Object.assign({ job: "5", kind: "run", version, state }, extra);
  const { fetch, requests } = fakeFetch([
    [200, job(1, "queued", { place: 2 })],
    [200, job(1, "queued", { place: 2 })],   // the server's wait ran out: nothing new to tell
    [503, { error: "busy" }],                // tried again after a pause
    [200, job(3, "running")],
    [200, job(4, "done")],
    [200, job(5, "done")],                   // never asked for
  ]);
  const pauses = [], seen = [], errors = [];
  const api = makeApi(fetch, async (ms) => { pauses.push(ms); });
  const last = await api.followJob("5", (j) => seen.push(j.version + " " + j.state), (e) => errors.push(e.message)).finished;
  assert.deepStrictEqual(requests.map((r) => r.path),
                         ["/api/v1/jobs/5?after=0", "/api/v1/jobs/5?after=1", "/api/v1/jobs/5?after=1",
                          "/api/v1/jobs/5?after=1", "/api/v1/jobs/5?after=3"]);
  assert.deepStrictEqual(seen, ["1 queued", "3 running", "4 done"]);
  assert.deepStrictEqual(errors, ["busy"]);
  assert.deepStrictEqual(pauses, [1000]);
  assert.strictEqual(last.version, 4);
});

test("a job replaced ends the wait; one gone ends it with nothing", async () => {
  let { fetch } = fakeFetch([[200, { version: 2, state: "replaced" }]]);
  assert.strictEqual((await makeApi(fetch, async () => {}).followJob("1", () => {}).finished).state, "replaced");
  ({ fetch } = fakeFetch([[404, { error: "no such job" }]]));
  const errors = [];
  assert.strictEqual(await makeApi(fetch, async () => {}).followJob("1", () => {}, (e) => errors.push(e.status)).finished, null);
  assert.deepStrictEqual(errors, [404]);
});

test("failing polls slow down to 16 s and speed up again after an answer", async () => {
  const down = () => new TypeError("offline");
  const { fetch } = fakeFetch([down(), down(), down(), down(), down(), down(),
                               [200, { version: 1, state: "queued" }], down(), [200, { version: 2, state: "done" }]]);
  const pauses = [];
  await makeApi(fetch, async (ms) => { pauses.push(ms); }).followJob("1", () => {}).finished;
  assert.deepStrictEqual(pauses, [1000, 2000, 4000, 8000, 16000, 16000, 1000]);
});

test("the class table is followed version by version until stopped", async () => {
  const { fetch, requests } = fakeFetch([[200, { version: 7, students: [] }], [200, { version: 9, students: [] }]]);
  const api = makeApi(fetch, async () => {});
  const seen = [];
  let follower;
  await new Promise((resolve) => {
    follower = api.followClass((c) => { seen.push(c.version); if (c.version === 9) { follower.stop(); resolve(); } });
  });
  assert.strictEqual(await follower.finished, null);
  assert.deepStrictEqual(requests.map((r) => r.path), ["/api/v1/class?after=0", "/api/v1/class?after=7"]);
  assert.deepStrictEqual(seen, [7, 9]);
});
