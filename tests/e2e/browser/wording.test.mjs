// What the page says to a new user, in a real Chromium against the real service: questions that
// name what they act on, the service's answers in the interface language, the menu after a
// login, the sides of a comparison and the answer to Ctrl+S.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { PASSWORD, registerUser } from '../lib/users.mjs';
import { useServedPage } from './harness.mjs';
import { answerDialog, promiseDialog, recordMessages, startPage, waitForMessage } from './shellPage.mjs';

const served = useServedPage();

const doc = (id, name, content = `# ${name}`) => ({
  id,
  name,
  type: 'file',
  content,
  lastModified: 1,
  isSynced: false,
});

/** The Chinese interface with the menu bar, talking to the suite's service. */
function chinesePage(storage = {}) {
  return startPage(served.browser, served.server.origin, {
    settings: { uiMode: 'desktop' },
    storage: { vditor_language: 'zh', apiBaseUrl: `${served.server.origin}/api`, ...storage },
  });
}

describe('wording', () => {
  test('the delete question names the document by its path, shown as text', async () => {
    const name = 'docs/计划<br>书';
    const { context, page } = await chinesePage({
      vditor_files: JSON.stringify([doc('a', name), doc('b', 'other')]),
    });
    await page.waitForFunction(() => window.files.some((entry) => entry.id === 'a'));
    await page.evaluate(() => void window.deleteFile('a'));
    assert.equal((await promiseDialog(page)).message, `确定要删除文件“${name}”吗？`);
    await answerDialog(page, 'cancel');
    assert.ok(await page.evaluate(() => window.files.some((entry) => entry.id === 'a')), 'cancel keeps it');
    await context.close();
  });

  test('a wrong password is answered in Chinese; after the login the menu bar names the user, after the logout it offers the login', async () => {
    const user = await registerUser(served.server.origin);
    const { context, page } = await chinesePage();
    await recordMessages(page);
    assert.equal(await page.textContent('#desktopLoginBtn'), '登录(U)');

    await page.evaluate(() => window.showLoginModal());
    await page.click('#loginTabBtn');
    await page.fill('#loginUsername', user.username);
    await page.fill('#loginPassword', 'Wrong-pass9');
    await page.click('#loginSubmitBtn');
    await page.waitForFunction(() => document.getElementById('loginMessage').textContent !== '');
    assert.equal(await page.textContent('#loginMessage'), '用户名或密码错误');
    assert.equal(await page.inputValue('#loginUsername'), user.username, 'what was typed stays');

    await page.fill('#loginPassword', PASSWORD);
    await page.click('#loginSubmitBtn');
    await page.waitForSelector('#loginModalOverlay', { state: 'hidden' });
    await page.waitForFunction(
      (name) => document.getElementById('desktopLoginBtn').textContent === `${name}(U)`,
      user.username,
    );

    await page.click('#desktopLoginBtn');
    await page.waitForSelector('#userMenuDropdown.show');
    await page.click('#logoutItem');
    await page.waitForFunction(() => document.getElementById('desktopLoginBtn').textContent === '登录(U)');
    await context.close();
  });

  test("a conflict's comparison names its sides by where each text is, whichever is newer", async () => {
    const { context, page } = await chinesePage();
    await page.evaluate(() =>
      window.showDiffModal({
        filename: 'note.md',
        localContent: 'newer here\n',
        serverContent: 'older there\n',
        localModified: Date.UTC(2026, 0, 2),
        serverModified: Date.UTC(2026, 0, 1),
      }),
    );
    await page.waitForSelector('#diffModalOverlay.show');
    const shown = await page.evaluate(() => ({
      sides: [...document.querySelectorAll('.diff-version-label')].map((node) => node.textContent),
      hint: document.querySelector('.diff-info').textContent,
    }));
    assert.deepEqual(shown.sides, ['本设备', '服务器']);
    assert.equal(shown.hint, '左侧为本设备上的文本，右侧为服务器上的文本；相同的连续行已折叠。');
    await context.close();
  });

  test('Ctrl+S in the editor answers that the document was saved', async () => {
    const { context, page } = await chinesePage();
    await page.waitForFunction(() => window.vditorReady === true && !!window.currentFileId);
    await recordMessages(page);
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.type('x');
    await page.keyboard.press('Control+s');
    await waitForMessage(page, '保存成功');
    await context.close();
  });
});
