// The scene's key commands on the page, the desktop's key table: keys sent
// to the real page as a keyboard of each layout sends them (the place in
// KeyboardEvent.code, the layout's label in key), the scene read through
// the program's test export once the pump has handled them, the counter
// standing still so that only the keys change anything.
//   node page-keys.mjs BUILD-WEB-FOLDER
import assert from 'node:assert/strict';

import { waitFor } from './Browser.mjs';
import { PageSession, runCases } from './PageSession.mjs';

const kPlacementStep = Math.fround(0.05263158);

// What each layout prints on the keys the table presses: the digit row of
// AZERTY gives its digits shifted only, M sits beside L there, and the
// Russian layout has Cyrillic letters on the letter keys.
const layouts = {
  us: { digits: '1234567890', m: ['KeyM', 'm'], p: 'p', n: 'n', extra: [] },
  fr: {
    digits: '&é"\'(-è_çà', m: ['Semicolon', 'm'], p: 'p', n: 'n',
    // The US layout's M place prints a comma on AZERTY: no mirrors.
    extra: [{ what: 'the comma where US has M', key: { code: 'KeyM', key: ',', keyCode: 188 }, effect: 'nothing' }],
  },
  de: {
    digits: '1234567890', m: ['KeyM', 'm'], p: 'p', n: 'n',
    extra: [{ what: 'ö', key: { code: 'Semicolon', key: 'ö', keyCode: 192 }, effect: 'nothing' }],
  },
  ru: { digits: '1234567890', m: ['KeyM', 'ь'], p: 'з', n: 'т', extra: [] },
};

function keysOf(layout) {
  const l = layouts[layout];
  const digit = (n) => ({ code: `Digit${n}`, key: l.digits[(n + 9) % 10], keyCode: 0x30 + n });
  return {
    left: { code: 'ArrowLeft', key: 'ArrowLeft', keyCode: 0x25 },
    right: { code: 'ArrowRight', key: 'ArrowRight', keyCode: 0x27 },
    up: { code: 'ArrowUp', key: 'ArrowUp', keyCode: 0x26 },
    down: { code: 'ArrowDown', key: 'ArrowDown', keyCode: 0x28 },
    digit,
    m: { code: l.m[0], key: l.m[1], keyCode: 0x4d },
    p: { code: 'KeyP', key: l.p, keyCode: 0x50 },
    n: { code: 'KeyN', key: l.n, keyCode: 0x4e },
    keypad1: { code: 'Numpad1', key: '1', keyCode: 0x61 },
    keypadEnd: { code: 'Numpad1', key: 'End', keyCode: 0x23 },
    keypad8: { code: 'Numpad8', key: '8', keyCode: 0x68 },
    escape: { code: 'Escape', key: 'Escape', keyCode: 0x1b },
  };
}

function caseTable(layout) {
  const k = keysOf(layout);
  return [
    { what: 'Left on 0 wraps to 7', key: k.left, start: 0, effect: 'pattern', pattern: 7 },
    { what: 'Left on 5', key: k.left, start: 5, effect: 'pattern', pattern: 4 },
    { what: 'Right on 7 wraps to 0', key: k.right, start: 7, effect: 'pattern', pattern: 0 },
    { what: 'Right on 2', key: k.right, start: 2, effect: 'pattern', pattern: 3 },
    { what: 'Right during a transition', key: k.right, start: 2, transition: true, effect: 'pattern', pattern: 3 },
    ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => ({ what: `${n}`, key: k.digit(n), start: 3, effect: 'pattern', pattern: n - 1 })),
    { what: 'M', key: k.m, start: 4, effect: 'mirrors' },
    { what: 'Down', key: k.down, start: 4, effect: 'scatter' },
    { what: 'Down during a transition', key: k.down, start: 4, transition: true, effect: 'scatter' },
    { what: 'P', key: k.p, start: 4, effect: 'snapshot' },
    { what: 'keypad 1 with Num Lock', key: k.keypad1, start: 4, effect: 'nothing' },
    { what: 'keypad 8 with Num Lock', key: k.keypad8, start: 4, effect: 'nothing' },
    { what: 'keypad 1', key: k.keypadEnd, start: 4, effect: 'nothing' },
    { what: '0', key: k.digit(0), start: 4, effect: 'nothing' },
    { what: '9', key: k.digit(9), start: 4, effect: 'nothing' },
    { what: 'Up', key: k.up, start: 4, effect: 'nothing' },
    { what: 'N', key: k.n, start: 4, effect: 'nothing' },
    // The browser's own: it leaves full screen, and the page goes on.
    { what: 'Escape', key: k.escape, start: 4, effect: 'nothing' },
    ...layouts[layout].extra.map((c) => ({ ...c, start: 4 })),
  ];
}

// Puts the scene on pattern `start` with no transition running; for a case
// during a transition, on another pattern first, then half a second into
// the transition toward `start`.
async function startScene(page, keys, { start, transition }) {
  const settled = transition ? (start === 0 ? 1 : 0) : start;
  for (let tries = 0; ; ++tries) {
    await page.press(keys.digit(settled + 1));
    await page.frameBarrier();
    await page.advanceAndDraw(2500);
    const scene = await page.scene();
    if (scene.pattern === settled && !scene.transition.active) break;
    // The drift starts transitions of its own now and then.
    assert.ok(tries < 10, `pattern ${settled} never settled: ${JSON.stringify(scene.transition)}`);
  }
  if (transition) {
    await page.press(keys.digit(start + 1));
    await page.frameBarrier();
    await page.advanceAndDraw(500);
    const scene = await page.scene();
    assert.ok(scene.pattern === start && scene.transition.active, 'a transition is running');
  }
}

function checkCase(c, before, after, snapshotsBefore, snapshotsAfter) {
  assert.equal(after.time, before.time, 'the clock stood still');
  if (c.effect === 'pattern') {
    assert.equal(after.pattern, c.pattern, 'the pattern');
    assert.equal(after.transition.active, true, 'a transition started');
    assert.equal(after.transition.startTime, before.time, 'the transition starts at the key');
    assert.equal(after.transition.toAngle, after.patternAngles[c.pattern], 'toward the chosen pattern');
    if (before.transition.active) {
      // From the angle on screen, between the running transition's ends.
      const [low, high] = [before.transition.fromAngle, before.transition.toAngle].sort((a, b) => a - b);
      assert.ok(after.transition.fromAngle > low && after.transition.fromAngle < high,
        `from the angle on screen: ${after.transition.fromAngle} in (${low}, ${high})`);
    } else {
      assert.equal(after.transition.fromAngle, before.patternAngles[before.pattern], 'from the pattern on screen');
    }
  } else {
    assert.equal(after.pattern, before.pattern, 'the pattern');
    assert.deepEqual(after.transition, before.transition, 'the transition was touched');
  }
  assert.equal(after.mirrorsOff, c.effect === 'mirrors' ? !before.mirrorsOff : before.mirrorsOff, 'the mirrors');
  // Mirrors are decided at the start of a frame, and frames have been drawn.
  assert.equal(after.mirrorsActive, !after.mirrorsOff, 'the next frame\'s mirrors');
  assert.equal(snapshotsAfter.length, snapshotsBefore.length + (c.effect === 'snapshot' ? 1 : 0), 'snapshots written');
  // A frame works each sprite's phase out again from its birth, which
  // rounds: the birth is what a key may change.
  const births = (scene) => scene.sprites.map(([, birthTime, size, spin]) => [birthTime, size, spin]);
  if (c.effect === 'scatter') {
    after.sprites.forEach(([phase, birthTime], i) => {
      const placed = Math.fround(i * kPlacementStep);
      assert.ok(Math.abs(phase - placed) < 1e-5, `sprite ${i}'s phase: ${phase}, placed at ${placed}`);
      assert.equal(Math.fround(birthTime), Math.fround(Math.fround(before.time) - placed * 16), `sprite ${i}'s birth`);
    });
  } else {
    assert.deepEqual(births(after), births(before), 'the sprites were touched');
  }
}

async function runTable(layout) {
  const page = await PageSession.open();
  try {
    const keys = keysOf(layout);
    const failures = [];
    for (const c of caseTable(layout)) {
      await startScene(page, keys, c);
      const before = await page.scene();
      const snapshotsBefore = await page.snapshotsWritten();
      await page.press(c.key);
      await page.frameBarrier();
      const after = await page.scene();
      assert.notEqual(after, null, `${c.what}: the program went on`);
      try {
        checkCase(c, before, after, snapshotsBefore, await page.snapshotsWritten());
      } catch (error) {
        failures.push(`${c.what}: ${error.message}`);
      }
    }
    assert.deepEqual(failures, []);
  } finally {
    await page.close();
  }
}

// Holding M: every repeat switches the mirrors, and each frame draws the
// state the last one left.
async function repeatedM() {
  const page = await PageSession.open();
  try {
    const m = keysOf('us').m;
    const common = { code: m.code, key: m.key, windowsVirtualKeyCode: m.keyCode, text: m.key };
    assert.equal((await page.scene()).mirrorsActive, true);
    const steps = [{ presses: 1, mirrored: false }, { presses: 1, mirrored: true }, { presses: 2, mirrored: true },
                   { presses: 3, mirrored: false }];
    for (const step of steps) {
      for (let i = 0; i < step.presses; ++i) {
        await page.send('Input.dispatchKeyEvent', { type: 'keyDown', autoRepeat: i > 0, ...common });
      }
      await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
      await page.frameBarrier();
      assert.equal((await page.scene()).mirrorsActive, step.mirrored, `after ${step.presses} presses`);
    }
  } finally {
    await page.close();
  }
}

// F1 and a click toggle the browser's full screen and Escape, the
// browser's own key, leaves it; none of them reaches the scene, which goes
// on drawing, and the screen is kept awake while full screen.
async function fullScreenKeys() {
  const page = await PageSession.open();
  try {
    await page.browser.send('Browser.grantPermissions', { permissions: ['wakeLockScreen'] });
    const f1 = () => page.press({ code: 'F1', key: 'F1', keyCode: 0x70 });
    const escape = () => page.press({ code: 'Escape', key: 'Escape', keyCode: 0x1b });
    const click = async () => {
      for (const type of ['mousePressed', 'mouseReleased']) {
        await page.send('Input.dispatchMouseEvent', { type, x: 100, y: 100, button: 'left', clickCount: 1 });
      }
    };
    const steps = [['F1', f1, true], ['Escape', escape, false], ['a click', click, true], ['F1 again', f1, false],
                   ['F1 once more', f1, true], ['a click to leave', click, false]];
    const before = await page.scene();
    for (const [what, input, fullScreen] of steps) {
      await input();
      await waitFor(`${what}: full screen ${fullScreen ? 'on' : 'off'}`, async () =>
        ((await page.evaluate('document.fullscreenElement?.id ?? null')) === (fullScreen ? 'canvas' : null)
          ? true : undefined));
      await waitFor(`${what}: the wake lock ${fullScreen ? 'held' : 'given back'}`, async () =>
        ((await page.evaluate('Boolean(Module.zintaraPage?.wakeLock && !Module.zintaraPage.wakeLock.released)')) ===
          fullScreen ? true : undefined));
      await page.frameBarrier();
      const scene = await page.scene();
      assert.deepEqual([scene.pattern, scene.mirrorsOff, scene.transition], [before.pattern, before.mirrorsOff,
        before.transition], `${what} reached the scene`);
    }
  } finally {
    await page.close();
  }
}

// Which key presses the page keeps from the browser: the program's keys
// would scroll the page or find in it; the browser's own shortcuts stay
// the browser's. A listener after the program's sees what it decided.
const kDefaults = [
  { what: 'Down', key: { code: 'ArrowDown', key: 'ArrowDown', keyCode: 0x28 }, kept: true },
  { what: 'Space', key: { code: 'Space', key: ' ', keyCode: 0x20 }, kept: true },
  { what: 'M', key: { code: 'KeyM', key: 'm', keyCode: 0x4d }, kept: true },
  { what: 'the digit 3', key: { code: 'Digit3', key: '3', keyCode: 0x33 }, kept: true },
  { what: 'Escape', key: { code: 'Escape', key: 'Escape', keyCode: 0x1b }, kept: false },
  { what: 'F12', key: { code: 'F12', key: 'F12', keyCode: 0x7b }, kept: false },
  { what: 'F2', key: { code: 'F2', key: 'F2', keyCode: 0x71 }, kept: false },
  { what: 'Tab', key: { code: 'Tab', key: 'Tab', keyCode: 0x09 }, kept: false },
  { what: 'Control+M', key: { code: 'KeyM', key: 'm', keyCode: 0x4d, modifiers: 2 }, kept: false },
  { what: 'Meta+M', key: { code: 'KeyM', key: 'm', keyCode: 0x4d, modifiers: 4 }, kept: false },
  // Last: full screen keeps Escape for the browser.
  { what: 'F1, full screen', key: { code: 'F1', key: 'F1', keyCode: 0x70 }, kept: true },
];
const seeDefaults = `
  window.zintaraKeyDefaults = [];
  window.addEventListener("keydown", (event) => window.zintaraKeyDefaults.push(event.defaultPrevented));`;

async function browsersOwnKeys() {
  const page = await PageSession.open({ extraScript: seeDefaults });
  try {
    const failures = [];
    for (const c of kDefaults) {
      const seen = await page.evaluate('window.zintaraKeyDefaults.length');
      await page.press(c.key);
      const prevented = await waitFor(`${c.what}'s keydown`, () =>
        page.evaluate(`window.zintaraKeyDefaults[${seen}]`));
      if (prevented !== c.kept) failures.push(`${c.what}: ${prevented ? 'kept from' : 'left to'} the browser`);
    }
    assert.deepEqual(failures, []);
  } finally {
    await page.close();
  }
}

await runCases([
  ['the program\'s keys kept from the browser, its shortcuts left to it', browsersOwnKeys],
  ['F1, a click and Escape: the browser\'s full screen', fullScreenKeys],
  ...Object.keys(layouts).map((layout) => [`the key table, ${layout} layout`, () => runTable(layout)]),
  ['held M repeats switch the mirrors', repeatedM],
]);
