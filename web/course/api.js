// Api -- every call the course pages make to the course server, built here
// and nowhere else (src/serve/README.md has the table): the path, the
// method, JSON both ways, the session cookie (same origin only), and an
// answer other than 2xx thrown as an Error with the server's own `error`
// text. Also the long polls that follow a job and the class table.
// makeApi(fetch, sleep) is what tests/web/course holds to a fake fetch;
// the pages use Course.api, made with the window's fetch.
"use strict";
(function (root) {
  const enc = encodeURIComponent;

  function makeApi(fetchFn, sleep) {
    sleep = sleep || ((ms) => new Promise((resolve) => setTimeout(resolve, ms)));

    // One call. A call that changes state carries a JSON body (`{}` when it
    // has nothing to say), which is what the server takes for a call from
    // its own pages: a cross-site form cannot send that type.
    // `keepalive`: the request outlives the page (a draft saved as it closes).
    async function call(method, path, body, keepalive) {
      const init = { method: method, credentials: "same-origin", headers: { Accept: "application/json" } };
      if (method !== "GET") {
        init.headers["Content-Type"] = "application/json";
        init.body = JSON.stringify(body === undefined ? {} : body);
      }
      if (keepalive) init.keepalive = true;
      let response;
      try {
        response = await fetchFn(path, init);
      } catch (e) {
        const error = new Error("the server cannot be reached");
        error.status = 0;
        throw error;
      }
      let answer = null;
      try { answer = await response.json(); } catch (e) { answer = null; }
      if (!response.ok) {
        const why = answer && typeof answer.error === "string" ? answer.error
                  : "the server answered " + response.status;
        const error = new Error(why);
        error.status = response.status;
        throw error;
      }
      return answer;
    }

    // Follow a long poll until done(answer): each answer goes to onAnswer
    // and the next call asks for what comes after its version. A failed
    // call is tried again, more slowly each time (1 s up to 16 s), and told
    // to onError; a 404 ends the wait (the thing is gone or not ours).
    // Returns {stop()}, and the last answer through `finished`.
    function follow(wait, after, onAnswer, done, onError) {
      let stopped = false;
      const finished = (async () => {
        let pause = 1000;
        while (!stopped) {
          let answer;
          try {
            answer = await wait(after);
          } catch (e) {
            if (stopped) return null;
            if (onError) onError(e);
            if (e.status === 404) return null;
            await sleep(pause);
            pause = Math.min(pause * 2, 16000);
            continue;
          }
          if (stopped) return null;
          pause = 1000;
          if (answer.version !== after) onAnswer(answer);
          if (typeof answer.version === "number") after = answer.version;
          if (done && done(answer)) return answer;
        }
        return null;
      })();
      return { stop() { stopped = true; }, finished: finished };
    }

    const api = {
      me: () => call("GET", "/api/v1/me"),
      labs: () => call("GET", "/api/v1/labs"),
      lab: (lab) => call("GET", "/api/v1/labs/" + enc(lab)),
      saveDraft: (lab, source, keepalive) =>
        call("PUT", "/api/v1/labs/" + enc(lab) + "/draft", { source: source }, keepalive),
      // kind: build, run, check or submit. Answers {job: ID}.
      startJob: (lab, kind, source) =>
        call("POST", "/api/v1/labs/" + enc(lab) + "/jobs", { kind: kind, source: source }),
      // The job once its version is past `after` (at once if it is), or as
      // it stands after the server's longest wait.
      waitJob: (id, after) => call("GET", "/api/v1/jobs/" + enc(id) + "?after=" + enc(after)),
      run: (id) => call("GET", "/api/v1/runs/" + enc(id)),
      endRun: (id) => call("DELETE", "/api/v1/runs/" + enc(id)),
      submissions: (lab) => call("GET", "/api/v1/labs/" + enc(lab) + "/submissions"),
      submission: (lab, n) => call("GET", "/api/v1/labs/" + enc(lab) + "/submissions/" + enc(n)),
      // The teacher's calls.
      waitClass: (after) => call("GET", "/api/v1/class?after=" + enc(after)),
      classCsvAddress: (lab) => "/api/v1/class.csv?lab=" + enc(lab),
      studentLab: (id, lab) => call("GET", "/api/v1/students/" + enc(id) + "/labs/" + enc(lab)),
      studentSubmission: (id, lab, n) =>
        call("GET", "/api/v1/students/" + enc(id) + "/labs/" + enc(lab) + "/submissions/" + enc(n)),
      newLink: (id) => call("POST", "/api/v1/students/" + enc(id) + "/link", {}),
    };

    // A job followed from its start (version 0: every version the server
    // gives is past it) until it is done or replaced.
    const ended = (job) => job.state === "done" || job.state === "replaced";
    api.followJob = (id, onJob, onError) => follow((after) => api.waitJob(id, after), 0, onJob, ended, onError);
    // The class table, each change as it comes, until stop().
    api.followClass = (onClass, onError) => follow(api.waitClass, 0, onClass, null, onError);
    return api;
  }

  const exported = { makeApi: makeApi };
  if (typeof module === "object" && module.exports) module.exports = exported;
  else {
    const Course = (root.Course = root.Course || {});
    Course.makeApi = makeApi;
    Course.api = makeApi((path, init) => root.fetch(path, init));
  }
})(typeof window === "object" ? window : globalThis);
