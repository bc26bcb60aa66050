// The window "main": its initial size, its minimum, and that it grows.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { fixtureSiteBinary, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
before(async () => {
  session = await startDesktopSession({ binary: fixtureSiteBinary });
});
after(() => session?.close());

const pageSize = async () => (await session.run('return [innerWidth, innerHeight];')).value;

test('opens at 1200 × 800 on the start page of the asset table', async () => {
  assert.deepEqual(await pageSize(), [1200, 800]);
  assert.equal(await session.driver.getCurrentUrl(), 'quillory://localhost/index.html');
});

test('cannot be made smaller than 800 × 600, and grows freely', async () => {
  const window = session.driver.manage().window();
  await window.setRect({ width: 400, height: 300 });
  assert.deepEqual(await pageSize(), [800, 600]);
  await window.setRect({ width: 1500, height: 1000 });
  assert.deepEqual(await pageSize(), [1500, 1000]);
});
