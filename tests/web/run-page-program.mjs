// Runs a test program built for the browser (its .html beside its .js and
// .wasm) in headless Chromium, prints what it prints and ends with its exit
// status: node run-page-program.mjs PAGE.html [ARGUMENT...]
import { writeFileSync } from 'node:fs';
import path from 'node:path';

import { Browser, serve, waitFor } from './Browser.mjs';

const [page, ...args] = process.argv.slice(2);
if (!page) {
  console.error('usage: node run-page-program.mjs PAGE.html [ARGUMENT...]');
  process.exit(2);
}
const timeoutMs = Number(process.env.ZINTARA_PAGE_TIMEOUT_MS || 900000);
const server = await serve(path.dirname(path.resolve(page)));
const browser = await Browser.launch();
let status = 1;
try {
  const query = args.map((a) => `arg=${encodeURIComponent(a)}`).join('&');
  const tab = await browser.open(`${server.url}${path.basename(page)}${query ? '?' + query : ''}`);
  status = await waitFor('the program to end', async () => {
    const { lines, status } = await tab.evaluate(
      '({ lines: (window.testLines || []).splice(0), status: window.testStatus ?? null })');
    for (const line of lines) console.log(line);
    return status === null ? undefined : status;
  }, { timeoutMs, pollMs: 200 });
  // The frames a failed comparison wrote are in the page's file system.
  const written = await tab.evaluate(`(Module.FS ? Module.FS.readdir('/') : [])
    .filter((name) => name.endsWith('.actual.png'))
    .map((name) => [name, btoa(String.fromCharCode(...Module.FS.readFile('/' + name)))])`);
  for (const [name, base64] of written) {
    writeFileSync(name, Buffer.from(base64, 'base64'));
    console.log(`run-page-program: wrote ${name}`);
  }
} catch (error) {
  console.error(`run-page-program: ${error.message}`);
} finally {
  await browser.close();
  await server.close();
}
process.exit(status);
