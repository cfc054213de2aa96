// The program's page (build-web/zintara.html) in headless Chromium, as the
// page tests drive it: the test seams given before the page's scripts run
// (a fixed calendar, so a fixed seed, and a counter that moves only when the
// test says), every WebGL clear counted as a frame, keys sent by their
// place and label as a keyboard sends them.
import path from 'node:path';

import { Browser, serve, waitFor } from './Browser.mjs';
import { readPng } from './Png.mjs';

export const pageFolder = process.env.ZINTARA_PAGE_DIR || process.argv[2];

// Before the page's scripts: the seams and the frame count. The program
// clears the picture once a frame.
function setUpScript({ calendar, counter }) {
  return `
    window.Module = { zintaraTestSeams: ${JSON.stringify({ calendar, counter })} };
    window.zintaraFrames = 0;
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function (...mask) {
      window.zintaraFrames++;
      return clear.apply(this, mask);
    };`;
}

export class PageSession {
  // width × height CSS pixels at deviceScaleFactor; downloadPath: where the
  // browser saves downloads; extraFlags: Chromium's; extraScript: more to
  // run before the page's scripts.
  static async open({ width = 320, height = 240, deviceScaleFactor = 1, calendar = 1234, counter = true,
                      downloadPath = null, extraFlags = [], extraScript = '', waitForScene = true } = {}) {
    if (!pageFolder) throw new Error('usage: node TEST.mjs BUILD-WEB-FOLDER (or ZINTARA_PAGE_DIR)');
    const server = await serve(path.resolve(pageFolder));
    const browser = await Browser.launch({ width, height, extraFlags });
    const session = new PageSession(browser, server);
    browser.on(({ method, params }) => {
      if (method === 'Runtime.consoleAPICalled') {
        session.console.push(`${params.type}: ${params.args.map((a) => a.value ?? a.description).join(' ')}`);
      } else if (method === 'Runtime.exceptionThrown') {
        session.console.push(`exception: ${params.exceptionDetails.exception?.description ?? params.exceptionDetails.text}`);
      }
    });
    try {
      if (downloadPath) {
        await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath, eventsEnabled: true });
      }
      session.tab = await browser.open(`${server.url}zintara.html`, {
        beforeNavigate: async (tab) => {
          await tab.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
          await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: `${setUpScript({ calendar, counter })}\n{${extraScript}}` });
        },
      });
      if (waitForScene) {
        await waitFor('the scene\'s first frames', async () => (await session.scene()) && (await session.frames()) > 1
          ? true : undefined);
      }
    } catch (error) {
      await session.close();
      error.message += `\npage console:\n${session.console.join('\n')}`;
      throw error;
    }
    return session;
  }

  constructor(browser, server) {
    this.browser = browser;
    this.server = server;
    // What the page said on its console, for a failure's report.
    this.console = [];
  }

  evaluate(expression) { return this.tab.evaluate(expression); }
  send(method, params) { return this.tab.send(method, params); }

  // The scene as the program's test export reads it, or null before there
  // is one.
  async scene() {
    return JSON.parse(await this.evaluate(
      'Module.calledRun && typeof Module._zintaraSceneForTest == "function" ? UTF8ToString(Module._zintaraSceneForTest()) : "null"'));
  }

  frames() { return this.evaluate('window.zintaraFrames'); }

  // Moves the program's counter on; frames after this read the new time.
  advance(ms) { return this.evaluate(`Module._zintaraAdvanceCounterForTest(${ms})`); }

  // Waits until `count` more frames have been drawn: once two have, the
  // pump has looked at its messages in between, so whatever was sent
  // before has been handled.
  async frameBarrier(count = 2) {
    const start = await this.frames();
    await waitFor(`${count} more frames`, async () => ((await this.frames()) >= start + count ? true : undefined));
  }

  // Advances the counter and waits for a frame at the new time.
  async advanceAndDraw(ms) {
    const before = (await this.scene()).time;
    await this.advance(ms);
    await waitFor(`a frame ${ms} ms on`, async () => ((await this.scene()).time > before ? true : undefined));
  }

  // A key pressed and released as a keyboard sends it: `code` names its
  // place, `key` what the layout prints on it.
  // modifiers: the protocol's bits (Alt 1, Control 2, Meta 4, Shift 8).
  async press({ code, key, keyCode = 0, modifiers = 0 }) {
    const common = { code, key, modifiers, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    const text = key.length === 1 && !(modifiers & 6) ? key : undefined;
    await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  // What the page shows, read from the browser's screenshot; the hint
  // over its corner is the page's, not the program's, and goes first.
  async shownFrame() {
    await this.evaluate('document.getElementById("zintara-hint").style.display = "none"');
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return readPng(Buffer.from(data, 'base64'));
  }

  // The page's snapshots in its file system (the program's folder).
  snapshotsWritten() {
    return this.evaluate('FS.readdir(".").filter((name) => name.endsWith(".png"))');
  }

  async close() {
    await this.browser.close();
    await this.server.close();
  }
}

// Runs the named cases in order and ends the process with their status;
// each case gets a fresh failure list and reports every failed check.
export async function runCases(cases) {
  let failed = 0;
  for (const [name, body] of cases) {
    const started = Date.now();
    try {
      await body();
      console.log(`ok      ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAILED  ${name}: ${error.stack || error.message}`);
    }
  }
  console.log(failed ? `${failed} of ${cases.length} failed` : `all ${cases.length} passed`);
  process.exit(failed ? 1 : 0);
}
