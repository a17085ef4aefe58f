// Chromium, driven over its DevTools protocol on a pipe (--remote-debugging-pipe: commands in
// on descriptor 3, answers out on descriptor 4, each message ended by a NUL), which takes no
// package beyond Node.js itself. Shared by webbench.js and canvas.js.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function startBrowser(chromium, profile, extraArgs = []) {
    const args = [
        '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        // WebGL on the processor, the same in every machine: SwiftShader, through ANGLE.
        '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
        // Neither page may be slowed down for standing behind the other.
        '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
        '--disable-backgrounding-occluded-windows',
        ...extraArgs,
    ];
    if (!/headless[-_]shell/.test(path.basename(chromium))) args.push('--headless');
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const child = spawn(chromium, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    let log = '';
    child.stdio[2].on('data', (d) => { log = (log + d).slice(-4000); });
    const waiting = new Map();
    const listeners = [];
    let next = 1, pending = '';
    child.stdio[4].on('data', (data) => {
        pending += data.toString('utf8');
        let end;
        while ((end = pending.indexOf('\0')) >= 0) {
            const message = JSON.parse(pending.slice(0, end));
            pending = pending.slice(end + 1);
            if (message.id && waiting.has(message.id)) {
                const {resolve, reject, method} = waiting.get(message.id);
                waiting.delete(message.id);
                if (message.error) reject(new Error(`${method}: ${message.error.message}`));
                else resolve(message.result);
            } else if (message.method) {
                listeners.forEach((l) => l(message));
            }
        }
    });
    const ended = new Promise((resolve) => child.on('exit', resolve));
    ended.then((code) => {
        for (const {reject, method} of waiting.values())
            reject(new Error(`${method}: the browser ended (${code})\n${log}`));
        waiting.clear();
    });
    function send(method, params = {}, sessionId) {
        const id = next++;
        const message = {id, method, params};
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            waiting.set(id, {resolve, reject, method});
            child.stdio[3].write(JSON.stringify(message) + '\0');
        });
    }
    async function close() {
        try {
            await Promise.race([send('Browser.close'), new Promise((r) => setTimeout(r, 5000))]);
        } catch (error) { /* it is ending anyway */ }
        if (child.exitCode === null) child.kill('SIGKILL');
        await ended;
    }
    return {send, close, listeners};
}

// A page in a tab of its own, and what it evaluates. `options.script`, when given, runs in the
// page before any script of its own. The page's uncaught exceptions are printed and kept in
// `exceptions`.
async function openPage(browser, url, options = {}) {
    const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
    const send = (method, params) => browser.send(method, params, sessionId);
    const exceptions = [];
    await send('Runtime.enable');
    await send('Page.enable');
    browser.listeners.push((m) => {
        if (m.sessionId === sessionId && m.method === 'Runtime.exceptionThrown') {
            const details = m.params.exceptionDetails;
            const text = details.exception?.description || details.text;
            exceptions.push(text);
            console.error(`${url}: ${text}`);
        }
    });
    if (options.script) await send('Page.addScriptToEvaluateOnNewDocument', {source: options.script});
    await send('Page.navigate', {url});
    async function evaluate(expression) {
        const {result, exceptionDetails} = await send('Runtime.evaluate',
            {expression, returnByValue: true, awaitPromise: true});
        if (exceptionDetails)
            throw new Error(`${expression}: ${exceptionDetails.exception?.description ||
                                              exceptionDetails.text}`);
        return result.value;
    }
    async function waitFor(expression, what) {
        const until = Date.now() + 60000;
        while (!(await evaluate(`!!(${expression})`))) {
            if (Date.now() > until) throw new Error(`${url}: ${what} did not happen within 60 s`);
            await new Promise((r) => setTimeout(r, 100));
        }
    }
    const close = () => browser.send('Target.closeTarget', {targetId});
    return {send, evaluate, waitFor, close, exceptions};
}

// Runs `use(browser, dir)` with a Chromium on a profile of its own, in the scratch folder dir
// (where `use` may write pages of its own), then closes it and removes the folder, and ends
// the process: status 0, or 1 with the error's stack when `use` threw.
async function withBrowser(chromium, name, use, extraArgs = []) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), name + '-'));
    const browser = startBrowser(chromium, path.join(dir, 'profile'), extraArgs);
    let status = 0;
    try {
        await use(browser, dir);
    } catch (error) {
        console.error(error.stack || String(error));
        status = 1;
    } finally {
        await browser.close();
        // The browser's last writes into its profile may come after it has ended.
        await new Promise((r) => setTimeout(r, 500));
        fs.rmSync(dir, {recursive: true, force: true, maxRetries: 5});
    }
    process.exit(status);
}

module.exports = {startBrowser, openPage, withBrowser};
