// The page as a good citizen of the browser: nothing drawn while the page
// is hidden, one clear line instead of a blank canvas without WebGL, and a
// drawing buffer of the device's pixels, followed when they change.
//   node page-citizen.mjs BUILD-WEB-FOLDER
import assert from 'node:assert/strict';

import { waitFor } from './Browser.mjs';
import { PageSession, runCases } from './PageSession.mjs';

// Counts the program's looks at its queue while it waits: every sleep of
// its pump is a timer.
const countTimers = `
  window.zintaraTimers = 0;
  const setTimer = window.setTimeout;
  window.setTimeout = function (...rest) {
    window.zintaraTimers++;
    return setTimer.apply(this, rest);
  };`;

async function visibility(page) { return page.evaluate('document.visibilityState'); }

async function hiddenPageDrawsNothing() {
  const page = await PageSession.open({ extraScript: countTimers });
  try {
    await page.frameBarrier();
    assert.equal(await visibility(page), 'visible');
    // A tab in front hides the page, as switching tabs does.
    const { targetId } = await page.browser.send('Target.createTarget', { url: 'about:blank' });
    await waitFor('the page to be hidden', async () => ((await visibility(page)) === 'hidden' ? true : undefined));
    await waitFor('the program to stop', async () => ((await page.scene()).active ? undefined : true));
    const frames = await page.frames();
    const timers = await page.evaluate('window.zintaraTimers');
    // Time passes for the program, and it looks at its queue again and again.
    await page.advance(3000);
    await waitFor('twenty looks at the queue', async () =>
      ((await page.evaluate('window.zintaraTimers')) >= timers + 20 ? true : undefined));
    assert.equal(await page.frames(), frames, 'frames drawn while hidden');

    await page.browser.send('Target.closeTarget', { targetId });
    await waitFor('the page to be seen again', async () => ((await visibility(page)) === 'visible' ? true : undefined));
    await waitFor('frames again', async () => ((await page.frames()) > frames + 2 ? true : undefined));
    const scene = await page.scene();
    assert.equal(scene.active, true);
    assert.ok(Math.abs(scene.time - 3) < 1e-5, `the clock went on: ${scene.time}`);
  } finally {
    await page.close();
  }
}

async function noWebGlShowsALine(flag) {
  const page = await PageSession.open({ extraFlags: [flag], waitForScene: false });
  try {
    const line = await waitFor('the page\'s line', () => page.evaluate(`(() => {
      const line = document.getElementById("zintara-line");
      return line && line.textContent ? { text: line.textContent, shown: line.getClientRects().length > 0,
        lines: document.querySelectorAll("#zintara-line").length,
        hintShown: document.getElementById("zintara-hint").getClientRects().length > 0 } : undefined;
    })()`));
    assert.match(line.text, /needs WebGL/);
    assert.deepEqual([line.shown, line.lines, line.hintShown], [true, 1, false], 'one line shown, the hint gone');
    assert.equal(await page.evaluate('document.createElement("canvas").getContext("webgl")'), null,
      `${flag} took WebGL away`);
    assert.equal(await page.frames(), 0);
    assert.deepEqual(page.console.filter((line) => line.startsWith('exception')), []);
  } finally {
    await page.close();
  }
}

// The canvas's drawing buffer and the scene's viewport against the page.
async function sizes(page) {
  return page.evaluate(`(() => {
    const canvas = document.getElementById("canvas");
    return { buffer: [canvas.width, canvas.height], css: [canvas.clientWidth, canvas.clientHeight],
             ratio: window.devicePixelRatio };
  })()`);
}

async function waitForViewport(page, expected) {
  return waitFor(`the viewport ${expected}`, async () => {
    const { viewport } = await page.scene();
    return viewport[0] === expected[0] && viewport[1] === expected[1] ? true : undefined;
  });
}

// Each step sets the page's CSS size and device pixel ratio; the drawing
// buffer and the scene follow in device pixels.
const metricsCases = [
  { what: 'two device pixels a pixel from the start', steps: [[320, 240, 2]] },
  { what: 'the ratio rising to two on the same page', steps: [[320, 240, 1], [320, 240, 2]] },
  { what: 'the ratio falling to one', steps: [[300, 200, 2], [300, 200, 1]] },
  { what: 'a fractional ratio', steps: [[301, 201, 1.25]] },
  { what: 'the page resized', steps: [[320, 240, 1], [400, 300, 1]] },
];

async function metricsCase(c) {
  const [[width, height, ratio]] = c.steps;
  const page = await PageSession.open({ width, height, deviceScaleFactor: ratio });
  try {
    for (const [stepWidth, stepHeight, stepRatio] of c.steps) {
      await page.send('Emulation.setDeviceMetricsOverride',
        { width: stepWidth, height: stepHeight, deviceScaleFactor: stepRatio, mobile: false });
      const expected = [Math.round(stepWidth * stepRatio), Math.round(stepHeight * stepRatio)];
      await waitForViewport(page, expected);
      const shown = await sizes(page);
      assert.equal(shown.ratio, stepRatio);
      assert.deepEqual(shown.css, [stepWidth, stepHeight], 'the canvas fills the page');
      assert.deepEqual(shown.buffer, expected, 'the drawing buffer has the device pixels');
      const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
      const png = Buffer.from(data, 'base64');
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], expected, 'the screenshot\'s size');
    }
  } finally {
    await page.close();
  }
}

await runCases([
  ['a hidden page draws nothing, and draws again when seen', hiddenPageDrawsNothing],
  ...['--disable-webgl', '--disable-3d-apis'].map((flag) => [`${flag}: one line says WebGL is missing`,
    () => noWebGlShowsALine(flag)]),
  ...metricsCases.map((c) => [`device pixels: ${c.what}`, () => metricsCase(c)]),
]);
