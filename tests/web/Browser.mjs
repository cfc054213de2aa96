// Headless Chromium driven through its DevTools protocol over a pipe (no
// port to race for), and a static server on 127.0.0.1 for the page, which a
// file:// URL could not load its .wasm from.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.data': 'application/octet-stream',
};

// Serves the files of root; resolves to { url, close }.
export function serve(root) {
  const server = http.createServer((request, response) => {
    const file = path.join(root, path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    if (!file.startsWith(root + path.sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

// WebGL through SwiftShader, which headless Chromium has without a GPU.
const chromiumFlags = [
  '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
  '--no-default-browser-check', '--disable-background-networking', '--disable-component-update',
  '--disable-renderer-backgrounding', '--disable-background-timer-throttling', '--remote-debugging-pipe',
  // Screenshots carry the canvas's own values, not a display profile's.
  '--force-color-profile=srgb',
];

export class Browser {
  static async launch({ width = 800, height = 600, extraFlags = [] } = {}) {
    const profile = mkdtempSync(path.join(tmpdir(), 'zintara-chromium-'));
    const flags = [...chromiumFlags, `--user-data-dir=${profile}`, `--window-size=${width},${height}`, ...extraFlags];
    // Chromium's sandbox needs a user namespace, which root in a container lacks.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    const child = spawn(process.env.ZINTARA_CHROMIUM || 'chromium', flags,
                        { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    await browser.send('Target.getTargets');
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    let buffered = '';
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk;
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          message.error ? reject(new Error(`${message.error.message} (${message.error.code})`)) : resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', (code, signal) => {
      for (const { reject } of this.pending.values()) reject(new Error(`chromium ended (${code ?? signal}): ${this.stderr}`));
      this.pending.clear();
      resolve();
    }));
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) });
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.child.stdio[3].write(message + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A new tab: { session, send(method, params), evaluate(expression) }.
  // beforeNavigate(tab) sets the tab up before the page loads (scripts to
  // run ahead of the page's, device metrics).
  async open(url, { beforeNavigate } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = {
      sessionId,
      send: (method, params) => this.send(method, params, sessionId),
      evaluate: async (expression) => {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate',
          { expression, returnByValue: true, awaitPromise: true }, sessionId);
        if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        return result.value;
      },
    };
    await tab.send('Page.enable');
    await tab.send('Runtime.enable');
    if (beforeNavigate) await beforeNavigate(tab);
    await tab.send('Page.navigate', { url });
    return tab;
  }

  // Browser.close shuts Chromium down in order, its children and their
  // writes into the profile first; the pipe's end and a kill are what is
  // left when it does not answer.
  async close() {
    await Promise.race([this.send('Browser.close').catch(() => {}), sleep(5000)]);
    this.child.stdio[3].end();
    const ended = await Promise.race([this.exited.then(() => true), sleep(5000).then(() => false)]);
    if (!ended) this.child.kill('SIGKILL');
    await this.exited;
    // Its network service may outlive it by a moment, still writing there.
    for (let tries = 1; ; ++tries) {
      try {
        rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (error) {
        if (tries === 40) {
          console.error(`left ${this.profile}: ${error.message}`);
          return;
        }
        await sleep(250);
      }
    }
  }
}

export function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// Polls check() until it gives a value other than undefined, or fails at
// the deadline with what says why.
export async function waitFor(what, check, { timeoutMs = 60000, pollMs = 100 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(pollMs);
  }
}
