// P on the page: the program writes its snapshot as on the desktop, and the
// browser saves it as a download of the same name. The downloaded bytes
// are the program's file, a valid PNG with its three texts, of the canvas's
// device pixels, showing what the page shows, the right way up.
//   node page-snapshot.mjs BUILD-WEB-FOLDER
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { waitFor } from './Browser.mjs';
import { PageSession, runCases } from './PageSession.mjs';
import { comparePixels, readPng } from './Png.mjs';

const pressP = { code: 'KeyP', key: 'p', keyCode: 0x50 };

const cases = [
  { what: '320x240 at one device pixel a pixel', width: 320, height: 240, scale: 1, size: '320_x_240' },
  // Under 100 the name's fields keep three digits, as the desktop's do.
  { what: '90x60 at one', width: 90, height: 60, scale: 1, size: '090_x_060' },
  { what: '200x150 at two device pixels a pixel', width: 200, height: 150, scale: 2, size: '400_x_300' },
];

async function snapshotCase(c) {
  const downloads = mkdtempSync(path.join(tmpdir(), 'zintara-downloads-'));
  const page = await PageSession.open({ width: c.width, height: c.height, deviceScaleFactor: c.scale,
                                        downloadPath: downloads });
  try {
    const begun = [];
    const completed = new Set();
    page.browser.on(({ method, params }) => {
      if (method === 'Browser.downloadWillBegin') begun.push(params);
      if (method === 'Browser.downloadProgress' && params.state === 'completed') completed.add(params.guid);
      if (method === 'Browser.downloadProgress' && params.state === 'canceled') completed.add(`canceled ${params.guid}`);
    });
    for (const number of [1, 2]) {
      const name = `snap_${c.size}_${number}.png`;
      await page.press(pressP);
      const download = await waitFor(`the download of ${name}`, () => (begun.length >= number &&
        completed.has(begun[number - 1].guid) ? begun[number - 1] : undefined), { timeoutMs: 30000 });
      assert.equal(download.suggestedFilename, name, 'the desktop\'s name');
      assert.ok(!completed.has(`canceled ${download.guid}`));
      const bytes = readFileSync(path.join(downloads, name));
      const written = Buffer.from(await page.evaluate(
        `btoa(String.fromCharCode(...FS.readFile(${JSON.stringify(name)})))`), 'base64');
      assert.ok(bytes.equals(written), 'the download is the program\'s file, byte for byte');

      const png = readPng(bytes);
      assert.deepEqual([png.width, png.height], [c.width * c.scale, c.height * c.scale], 'the canvas\'s device pixels');
      assert.deepEqual(png.chunks.filter((type, i) => type !== 'IDAT' || png.chunks[i - 1] !== 'IDAT'),
        ['IHDR', 'tEXt', 'tEXt', 'zTXt', 'IDAT', 'IEND']);
      assert.deepEqual(png.texts, [
        { type: 'tEXt', key: 'Title', text: name },
        { type: 'tEXt', key: 'Author', text: 'Orvandel' },
        { type: 'zTXt', key: 'Description', text: 'Kaleidoscope Snapshot' },
      ]);
      const check = spawnSync('pngcheck', [path.join(downloads, name)], { encoding: 'utf8' });
      assert.equal(check.status, 0, `pngcheck: ${check.stdout}${check.stderr}`);

      // The counter stands still, so the page shows the snapshot's frame.
      const shown = await page.shownFrame();
      const lit = png.rgb.filter((value) => value > 32).length;
      assert.ok(lit > png.rgb.length / 20, `a picture, not a blank frame (${lit} bright channels)`);
      const { differing, worst } = comparePixels(png, shown);
      assert.equal(differing, 0, `the snapshot shows the page's frame (largest difference ${worst})`);
    }
    assert.deepEqual(readdirSync(downloads).sort(), [`snap_${c.size}_1.png`, `snap_${c.size}_2.png`],
      'one download a press');
  } finally {
    await page.close();
    rmSync(downloads, { recursive: true, force: true });
  }
}

await runCases(cases.map((c) => [`P downloads the snapshot, ${c.what}`, () => snapshotCase(c)]));
