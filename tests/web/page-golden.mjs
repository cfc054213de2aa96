// One seed and one clock give the desktop's picture: the page at the
// golden frames' size, calendar and clock readings (a frame every 250 ms
// up to 4 s) shows what the desktop build drew on llvmpipe
// (tests/sprites/golden/program_frame.png), within the golden frames'
// tolerance for the browser's rasteriser.
//   node page-golden.mjs BUILD-WEB-FOLDER DIFFERING-PER-MILLE
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { PageSession, runCases } from './PageSession.mjs';
import { comparePixels, readPng } from './Png.mjs';

const golden = fileURLToPath(new URL('../sprites/golden/program_frame.png', import.meta.url));
// What tests/web/CMakeLists.txt allows the GL tests in the browser too:
// SwiftShader filters textures and clips by fragment with roundings of its own.
const kDifferingPerMille = Number(process.argv[3]);
assert.ok(kDifferingPerMille >= 0, 'the pixels in a thousand that may differ are not given');

async function sameAsTheDesktop() {
  const page = await PageSession.open({ width: 320, height: 240, calendar: 1001 });
  try {
    for (let ms = 250; ms <= 4000; ms += 250) await page.advanceAndDraw(250);
    const scene = await page.scene();
    assert.equal(scene.time, Math.fround(4), 'the last frame\'s clock');
    assert.equal(scene.mirrorsActive, true);
    const shown = await page.shownFrame();
    const { differing, worst, perMille } = comparePixels(shown, readPng(readFileSync(golden)));
    console.log(`page against the desktop: ${differing} pixels (${perMille.toFixed(2)}‰) beyond ±2, largest ${worst}`);
    if (perMille > kDifferingPerMille) {
      writeFileSync('program_frame.actual.png', Buffer.from((await page.send('Page.captureScreenshot',
        { format: 'png' })).data, 'base64'));
    }
    assert.ok(perMille <= kDifferingPerMille, `${perMille.toFixed(2)}‰ differ; the page's frame is in program_frame.actual.png`);
  } finally {
    await page.close();
  }
}

await runCases([['the seed and clock of the golden frames give the desktop\'s picture', sameAsTheDesktop]]);
