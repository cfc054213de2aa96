// The page's figures: its files' size (raw and gzipped) and its frames in
// headless Chromium on the program's own timer-driven pacing (its Sleep
// between frames, the real counter), with the seed fixed by the calendar
// seam: frames a second, the whole browser's processor time a frame (every
// process of the Chromium it starts, SwiftShader's rasterising in the GPU
// process included), the page's script time a frame, and the program's
// own part of a frame: from its clear to the Sleep after its swap (the GL
// calls there only queue commands for the GPU process).
//   node bench/page-figures.mjs BUILD-WEB-FOLDER [WIDTHxHEIGHT] [CALENDAR] [SECONDS]
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { sleep } from '../tests/web/Browser.mjs';
import { PageSession } from '../tests/web/PageSession.mjs';

const [folder, size = '1024x768', calendar = '1000', seconds = '20'] = process.argv.slice(2);
const match = /^([1-9][0-9]*)x([1-9][0-9]*)$/.exec(size);
if (!folder || !match) {
  console.error('usage: node bench/page-figures.mjs BUILD-WEB-FOLDER [WIDTHxHEIGHT] [CALENDAR] [SECONDS]');
  process.exit(2);
}

let total = 0;
let totalGzip = 0;
for (const name of ['zintara.html', 'zintara.js', 'zintara.wasm']) {
  const bytes = readFileSync(path.join(folder, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalGzip += gzipped;
  console.log(`${name}: ${bytes.length} bytes, ${gzipped} gzipped`);
}
console.log(`page: ${total} bytes, ${totalGzip} gzipped`);

// Processor time of a process and all its descendants, in seconds.
function treeSeconds(root) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* gone meanwhile */ }
  }
  let sum = 0;
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    sum += ticks.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return sum / 100;
}

async function scriptSeconds(page) {
  const { metrics } = await page.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ScriptDuration').value;
}

// From each frame's clear to the program's next sleep, which is a timer.
const frameTimer = `
  window.zintaraFrameMs = [];
  let frameStart = null;
  const clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function (...mask) {
    frameStart = performance.now();
    return clear.apply(this, mask);
  };
  const setTimer = window.setTimeout;
  window.setTimeout = function (...rest) {
    if (frameStart !== null) window.zintaraFrameMs.push(performance.now() - frameStart);
    frameStart = null;
    return setTimer.apply(this, rest);
  };`;
const page = await PageSession.open({ width: Number(match[1]), height: Number(match[2]), calendar: Number(calendar),
                                      counter: false, extraScript: frameTimer });
try {
  await page.send('Performance.enable');
  // The first seconds load the pictures and warm the compiler up.
  await sleep(3000);
  await page.evaluate('window.zintaraFrameMs = []');
  const start = { frames: await page.frames(), cpu: treeSeconds(page.browser.child.pid),
                  script: await scriptSeconds(page), wall: performance.now() };
  await sleep(Number(seconds) * 1000);
  const end = { frames: await page.frames(), cpu: treeSeconds(page.browser.child.pid),
                script: await scriptSeconds(page), wall: performance.now() };
  const frames = end.frames - start.frames;
  const wall = (end.wall - start.wall) / 1000;
  const own = await page.evaluate('window.zintaraFrameMs.sort((a, b) => a - b)');
  console.log(`${size}, calendar ${calendar} (seed ${Number(calendar) % 256})`);
  console.log(`frames: ${frames} in ${wall.toFixed(1)} s, ${(frames / wall).toFixed(1)} a second`);
  console.log(`browser CPU a frame: ${((1000 * (end.cpu - start.cpu)) / frames).toFixed(2)} ms`);
  console.log(`page script a frame: ${((1000 * (end.script - start.script)) / frames).toFixed(2)} ms`);
  console.log(`the program's part of a frame: median ${own[own.length >> 1].toFixed(2)} ms, 90th percentile ` +
              `${own[Math.floor(own.length * 0.9)].toFixed(2)} ms`);
} finally {
  await page.close();
}
