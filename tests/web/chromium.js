// Drives a headless Chromium through its DevTools protocol over a pipe, with
// Node's own modules only: the browser test and the web page benchmark share it.
"use strict";

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

// The browser: $CHROMIUM, else chromium on the PATH; null when there is none.
function findChromium() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser"]) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    return null;
}

class Browser {
    // A fresh profile, no network services, no sandbox (the tests run as root).
    constructor(executable) {
        this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "tessaline-chromium-"));
        this.child = spawn(
            executable,
            [
                "--headless",
                "--no-sandbox",
                "--disable-gpu",
                "--disable-quic",
                "--no-first-run",
                "--disable-background-networking",
                "--disable-component-update",
                "--disable-sync",
                "--user-data-dir=" + this.profile,
                "--remote-debugging-pipe",
                "about:blank",
            ],
            { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] },
        );
        this.nextId = 1;
        this.waiting = new Map();
        this.listeners = [];
        this.exited = new Promise((resolve) => this.child.once("exit", resolve));
        let pending = "";
        this.child.stdio[4].setEncoding("utf8");
        this.child.stdio[4].on("data", (chunk) => {
            pending += chunk;
            let end;
            while ((end = pending.indexOf("\0")) >= 0) {
                this.receive(JSON.parse(pending.slice(0, end)));
                pending = pending.slice(end + 1);
            }
        });
        this.child.once("exit", () => {
            for (const { reject } of this.waiting.values()) {
                reject(new Error("chromium has ended"));
            }
            this.waiting.clear();
        });
    }

    receive(message) {
        if (message.id !== undefined) {
            const call = this.waiting.get(message.id);
            this.waiting.delete(message.id);
            if (call && message.error) {
                call.reject(new Error(call.method + ": " + message.error.message));
            } else if (call) {
                call.resolve(message.result);
            }
            return;
        }
        for (const listener of this.listeners) {
            listener(message);
        }
    }

    send(method, params = {}, sessionId = undefined) {
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) {
            message.sessionId = sessionId;
        }
        return new Promise((resolve, reject) => {
            this.waiting.set(id, { resolve, reject, method });
            this.child.stdio[3].write(JSON.stringify(message) + "\0");
        });
    }

    // A new tab of width x height CSS pixels that records what the page does.
    async newPage(width = 1280, height = 800) {
        const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
        const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
        const page = new Page(this, sessionId);
        this.listeners.push((message) => {
            if (message.sessionId === sessionId) {
                page.record(message);
            }
        });
        for (const domain of ["Runtime", "Log", "Network", "Page"]) {
            await page.send(domain + ".enable");
        }
        await page.send("Emulation.setDeviceMetricsOverride", {
            width,
            height,
            deviceScaleFactor: 1,
            mobile: false,
        });
        return page;
    }

    async close() {
        try {
            await Promise.race([
                this.send("Browser.close"),
                new Promise((resolve) => setTimeout(resolve, 5000)),
            ]);
        } catch {
            // it may be gone already
        }
        const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
        await this.exited;
        clearTimeout(timer);
        fs.rmSync(this.profile, { recursive: true, force: true });
    }
}

class Page {
    constructor(browser, sessionId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.errors = []; // console errors, exceptions and browser log errors
        this.requests = []; // every URL the page asked for
        this.loaded = null;
    }

    record(message) {
        const p = message.params;
        switch (message.method) {
            case "Runtime.consoleAPICalled":
                if (p.type === "error" || p.type === "assert") {
                    this.errors.push("console: " + p.args.map((a) => a.value).join(" "));
                }
                break;
            case "Runtime.exceptionThrown":
                this.errors.push("exception: " + JSON.stringify(p.exceptionDetails));
                break;
            case "Log.entryAdded":
                if (p.entry.level === "error") {
                    this.errors.push("log: " + p.entry.text);
                }
                break;
            case "Network.requestWillBeSent":
                this.requests.push(p.request.url);
                break;
            case "Page.loadEventFired":
                if (this.loaded) this.loaded();
                break;
        }
    }

    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }

    // Opens url and waits for the load and then for the viewer's first paint.
    async open(url, timeoutMs = 60000) {
        const loaded = new Promise((resolve) => (this.loaded = resolve));
        await this.send("Page.navigate", { url });
        await loaded;
        await this.waitFor("document.documentElement.dataset.rendered !== undefined", timeoutMs);
    }

    async evaluate(expression) {
        const reply = await this.send("Runtime.evaluate", {
            expression,
            returnByValue: true,
            awaitPromise: true,
        });
        if (reply.exceptionDetails) {
            throw new Error(expression + ": " + JSON.stringify(reply.exceptionDetails));
        }
        return reply.result.value;
    }

    async waitFor(expression, timeoutMs = 60000) {
        const until = Date.now() + timeoutMs;
        while (!(await this.evaluate(expression))) {
            if (Date.now() > until) {
                throw new Error("waited in vain for " + expression);
            }
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    // The next frames have been drawn.
    frames(count = 2) {
        return this.evaluate(
            "new Promise((done) => { let n = " + count +
            "; const step = () => (--n > 0 ? requestAnimationFrame(step) : done(true));" +
            " requestAnimationFrame(step); })",
        );
    }

    async screenshot(file) {
        const { data } = await this.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(file, Buffer.from(data, "base64"));
    }
}

module.exports = { findChromium, Browser };
