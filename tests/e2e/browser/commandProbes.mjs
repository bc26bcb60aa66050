// What a command reaches when a suite clicks or presses it: a feature's entry operation (probed
// through its window view: a function set there provides the operation, anything else withdraws
// it), the warning that it is not available while it is absent, or what a built feature opens.

import assert from 'node:assert/strict';
import { messages, recordMessages, waitForMessage } from './shellPage.mjs';

export const NOT_AVAILABLE = '该操作暂未开放';

export const feature = (operation) => ({ operation });
/** A feature of this build whose entry operation a probe stands in for (it opens no layer of its own). */
export const built = (operation) => ({ operation, built: true });
export const opens = (selector, close) => ({ selector, close });
export async function probe(page, operation) {
  await page.evaluate((name) => {
    window.__reached = [];
    window[name] = (...args) => window.__reached.push([name, ...args]);
  }, operation);
}

export function reached(page) {
  return page.evaluate(() => window.__reached);
}

/** Starts collecting messages afresh, so a warning seen belongs to the click that follows. */
async function freshMessages(page) {
  await recordMessages(page);
  await page.evaluate(() => (window.__messages.length = 0));
}

/**
 * Clicks an entry and checks it reached what `target` says: a feature's entry point (absent at
 * first, so the click must warn that it is not available, unless the feature is built; then
 * probed: reached once, with no warning), what a built feature opens, or (an empty target) only
 * the warning.
 */
export async function assertReaches(page, click, target, label) {
  if (!target.operation && !target.selector) {
    await freshMessages(page);
    await click();
    await waitForMessage(page, NOT_AVAILABLE);
  } else if (target.operation) {
    if (!target.built) {
      await freshMessages(page);
      await click();
      await waitForMessage(page, NOT_AVAILABLE);
    }
    await probe(page, target.operation);
    await freshMessages(page);
    await click();
    assert.deepEqual(
      (await reached(page)).map(([name]) => name),
      [target.operation],
      label,
    );
    assert.deepEqual(await messages(page), [], `${label} warns only without its feature`);
    await page.evaluate((name) => (window[name] = undefined), target.operation);
  } else {
    await click();
    await page.waitForSelector(target.selector);
    await target.close(page);
    await page.waitForSelector(target.selector, { state: 'hidden' });
  }
}
