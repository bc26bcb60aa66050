// The account against the real service: registration and login, a device that keeps no password
// and renews the session with a renewal token, logout that ends the session on the service,
// password change, account deletion and the rate-limit notice.

import { PASSWORD, serviceApi } from '../lib/users.mjs';
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, test } from 'node:test';
import { launchChromium, serveDist, useServedPage } from './harness.mjs';
import {
  RECORD_MESSAGES_FROM_START,
  answerDialog,
  messages,
  pageStarted,
  promiseDialog,
  recordMessages,
  reloadPage,
  startPage,
  waitForMessage,
} from './shellPage.mjs';

const suite = useServedPage();
let sessions = [];
let nameCounter = 0;

function uniqueName(prefix = 'user') {
  nameCounter += 1;
  return `${prefix}${Date.now().toString(36)}${nameCounter}`;
}

async function start(server = suite.server, browser = suite.browser, storage = {}, beforeLoad = undefined) {
  const session = await startPage(browser, server.origin, {
    storage: { vditor_language: 'zh', apiBaseUrl: `${server.origin}/api`, ...storage },
    initScript: RECORD_MESSAGES_FROM_START,
    beforeLoad,
  });
  sessions.push(session);
  await recordMessages(session.page);
  return session;
}

afterEach(async () => {
  for (const session of sessions) await session.context.close();
  sessions = [];
});

async function fillRegister(page, username, password) {
  await page.evaluate(() => window.showLoginModal());
  await page.fill('#registerUsername', username);
  await page.fill('#registerPassword', password);
  await page.click('#registerSubmitBtn');
}

async function register(page, username, password = PASSWORD) {
  await fillRegister(page, username, password);
  await waitForMessage(page, '注册成功，开始同步文件');
  await page.waitForSelector('#loginModalOverlay', { state: 'hidden' });
}

function storedUser(page) {
  return page.evaluate(() => localStorage.getItem('vditor_user'));
}

/** The service's copy of a document of `username`, read with a login of the suite's own. */
async function serviceCopy(_page, username, filename) {
  const service = serviceApi(suite.server.origin);
  const { data } = await service.call('/auth/login', { username, password: PASSWORD });
  const content = await service.content({ username, token: data.token }, filename);
  return content === null ? null : { content };
}

function userFilesAddress(page) {
  return page.evaluate(
    () => `${window.getApiBaseUrl()}/files?username=${encodeURIComponent(window.currentUser.username)}`,
  );
}

async function openUserMenuEntry(page, entryId) {
  await page.click('#desktopLoginBtn');
  await page.waitForSelector('#userMenuDropdown.show');
  await page.click(`#${entryId}`);
}

/** Everything the page keeps in local storage and IndexedDB, as text, with the databases' names. */
function deviceContents(page) {
  return page.evaluate(async () => {
    const read = (database) =>
      Promise.all(
        [...database.objectStoreNames].map(
          (name) =>
            new Promise((resolve, reject) => {
              const request = database.transaction(name, 'readonly').objectStore(name).getAll();
              request.onsuccess = () => resolve(JSON.stringify(request.result));
              request.onerror = () => reject(request.error);
            }),
        ),
      );
    const databases = await indexedDB.databases();
    const contents = [JSON.stringify({ ...localStorage })];
    for (const { name } of databases) {
      const database = await new Promise((resolve, reject) => {
        const request = indexedDB.open(name);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      contents.push(...(await read(database)));
      database.close();
    }
    return { names: databases.map(({ name }) => name), text: contents.join('\n') };
  });
}

describe('registration and login', () => {
  test('registering logs in; the device keeps no password, and the session renews after a reload', async () => {
    const { page } = await start();
    const name = uniqueName();
    await register(page, name);
    assert.equal(await page.isVisible('#loginModalOverlay'), false);
    assert.equal(await page.getAttribute('#mobileLoginBtn', 'title'), '用户菜单');
    assert.ok(await page.evaluate(() => document.getElementById('mobileLoginBtn').classList.contains('logged-in')));

    const record = JSON.parse(await storedUser(page));
    assert.deepEqual(Object.keys(record).sort(), ['renewalToken', 'token', 'username']);
    assert.equal(record.username, name);
    const device = await deviceContents(page);
    assert.ok(!device.text.includes(PASSWORD), 'no password on the device');
    assert.ok(!device.names.includes('QuilloryAccountKeys'));
    // Scripts in the page learn who is signed in, never a credential.
    assert.deepEqual(
      await page.evaluate(() => ({ user: window.currentUser, passwordGetter: 'getStoredPassword' in window })),
      { user: { username: name }, passwordGetter: false },
    );

    // An invalid token, a fresh page: the renewal token gets a new pair silently.
    await page.evaluate(() => {
      const user = JSON.parse(localStorage.getItem('vditor_user'));
      user.token = 'expired-token';
      localStorage.setItem('vditor_user', JSON.stringify(user));
    });
    await reloadPage(page);
    await recordMessages(page);
    const address = await userFilesAddress(page);
    const answer = await page.evaluate((url) => window.authenticatedFetch(url), address);
    assert.equal(answer.code, 200);
    const renewed = JSON.parse(await storedUser(page));
    assert.notEqual(renewed.token, 'expired-token');
    assert.notEqual(renewed.renewalToken, record.renewalToken);
    assert.ok(!(await deviceContents(page)).text.includes(PASSWORD));
    await waitForMessage(page, '登录状态已刷新');

    // A copy of the record from before the renewal holds a spent renewal token: using it ends the
    // session, here and for the page that renewed.
    const other = await start(suite.server, suite.browser, {
      vditor_user: JSON.stringify({ ...record, token: 'expired-token' }),
    });
    await assert.rejects(
      other.page.evaluate((url) => window.authenticatedFetch(url), address),
      /会话已过期/,
    );
    assert.equal(await storedUser(other.page), null);
    assert.ok(await other.page.isVisible('#loginModalOverlay.show'));
    await waitForMessage(other.page, '登录会话已过期，请重新登录');
    const service = serviceApi(suite.server.origin);
    assert.equal((await service.call('/auth/renew', { renewal_token: renewed.renewalToken })).code, 401);
  });

  test('two tabs renew one session in turn without sending a spent renewal token', async () => {
    const { page, context } = await start();
    const name = uniqueName();
    await register(page, name);
    const second = await context.newPage();
    await second.goto(page.url());
    await pageStarted(second);

    // The token both tabs hold runs out; the first tab renews, and the second must take what the
    // first stored rather than spend the same renewal token again.
    const { renewalToken } = JSON.parse(await storedUser(page));
    for (const tab of [page, second]) {
      await tab.evaluate((user) => window.suiteHooks.dispatch({ type: 'updateUser', user }), {
        username: name,
        token: 'expired-token',
        renewalToken,
      });
    }
    const address = await userFilesAddress(page);
    const status = (tab) =>
      tab.evaluate((url) => window.authenticatedFetch(url).then((answer) => answer.code), address);
    assert.equal(await status(page), 200);
    assert.equal(await status(second), 200);
    // The session lives on for both.
    assert.equal(await status(page), 200);
    assert.notEqual(JSON.parse(await storedUser(second)).renewalToken, renewalToken);
  });

  test("an earlier version's record with the password, clear or sealed, is cleaned at start", async () => {
    const name = uniqueName();
    const { page } = await start();
    await register(page, name);
    const { token } = JSON.parse(await storedUser(page));
    // As an earlier version left the device: the password in the record, and the key that sealed it.
    await page.evaluate(
      ({ username, token, password }) =>
        new Promise((resolve, reject) => {
          localStorage.setItem(
            'vditor_user',
            JSON.stringify({ username, token, password, sealedPassword: { iv: 'aXY=', data: 'ZGF0YQ==' } }),
          );
          const request = indexedDB.open('QuilloryAccountKeys', 1);
          request.onupgradeneeded = () => request.result.createObjectStore('keys');
          request.onsuccess = () => {
            request.result.close();
            resolve();
          };
          request.onerror = () => reject(request.error);
        }),
      { username: name, token, password: PASSWORD },
    );
    await reloadPage(page);
    assert.deepEqual(JSON.parse(await storedUser(page)), { username: name, token });
    await page.waitForFunction(async () =>
      (await indexedDB.databases()).every(({ name }) => name !== 'QuilloryAccountKeys'),
    );
    assert.ok(!(await deviceContents(page)).text.includes(PASSWORD));
    // Still signed in with the token it had.
    const answer = await page.evaluate((url) => window.authenticatedFetch(url), await userFilesAddress(page));
    assert.equal(answer.code, 200);
  });

  test('the login tab: empty fields, a wrong password, then a login', async () => {
    const name = uniqueName();
    const first = await start();
    await register(first.page, name);
    const { page } = await start();
    await page.evaluate(() => window.showLoginModal());
    assert.equal(await page.textContent('#modalSubtitle'), '注册新账户以保存文档至服务器');
    await page.click('#loginTabBtn');
    assert.equal(await page.textContent('#modalSubtitle'), '请登录以保存您的文档');
    assert.equal(await page.isVisible('#registerForm'), false);
    await page.click('#loginSubmitBtn');
    assert.equal(await page.textContent('#loginMessage'), '请输入用户名和密码');
    await page.fill('#loginUsername', name);
    await page.fill('#loginPassword', 'wrong-password');
    await page.press('#loginPassword', 'Enter');
    // The service answers in English; the Chinese interface shows its words in Chinese.
    await page.waitForFunction(() => document.getElementById('loginMessage').textContent === '用户名或密码错误');
    assert.equal(await page.getAttribute('#loginMessage', 'class'), 'modal-message error');
    await page.fill('#loginPassword', `  ${PASSWORD} `);
    await page.press('#loginPassword', 'Enter');
    await page.waitForFunction(
      () => document.getElementById('loginMessage').textContent === '登录成功！正在同步文件...',
    );
    await waitForMessage(page, '登录成功，开始同步文件');
    assert.deepEqual(Object.keys(JSON.parse(await storedUser(page))).sort(), ['renewalToken', 'token', 'username']);
  });

  test('registering an existing name logs in with the right password, and sends to the login tab with a wrong one', async () => {
    const name = uniqueName();
    const first = await start();
    await register(first.page, name);

    const { page } = await start();
    await fillRegister(page, name, 'another-password');
    await page.waitForFunction(
      () => document.getElementById('registerMessage').textContent === '用户已存在，密码错误，请前往登录',
    );
    await page.waitForSelector('#loginTabBtn.active');
    assert.equal(await page.isVisible('#loginForm'), true);
    assert.equal(await storedUser(page), null);

    await fillRegister(page, name, PASSWORD);
    await page.waitForFunction(
      () => document.getElementById('registerMessage').textContent === '账户已存在，自动登录成功！',
    );
    await waitForMessage(page, '登录成功，开始同步文件');
    assert.equal(JSON.parse(await storedUser(page)).username, name);
  });

  test('registration rules and live hints are checked before anything is sent', async () => {
    const { page } = await start();
    let registrations = 0;
    page.on('request', (request) => {
      if (request.url().endsWith('/auth/register')) registrations += 1;
    });
    await page.evaluate(() => window.showLoginModal());
    const hint = (id) =>
      page.evaluate(
        (hintId) => [document.getElementById(hintId).textContent, document.getElementById(hintId).className],
        id,
      );
    await page.fill('#registerUsername', 'a!');
    assert.deepEqual(await hint('registerUsernameHint'), ['用户名格式不正确', 'field-hint error']);
    await page.fill('#registerUsername', 'alice1');
    assert.deepEqual(await hint('registerUsernameHint'), [
      '用户名必须是3-20个字符，仅包含英文和数字',
      'field-hint success',
    ]);
    await page.fill('#registerUsername', '');
    assert.deepEqual(await hint('registerUsernameHint'), ['用户名必须是3-20个字符，仅包含英文和数字', 'field-hint']);
    await page.fill('#registerPassword', '123');
    assert.deepEqual(await hint('registerPasswordHint'), ['密码长度不正确', 'field-hint error']);

    for (const [username, password, expected] of [
      ['', 'secret1', '请输入用户名和密码'],
      ['a_b', 'secret1', '用户名格式不正确'],
      ['alice1', '12345', '密码长度不正确'],
    ]) {
      await page.fill('#registerUsername', username);
      await page.fill('#registerPassword', password);
      await page.click('#registerSubmitBtn');
      assert.equal(await page.textContent('#registerMessage'), expected);
    }
    assert.equal(registrations, 0);
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#loginModalOverlay'), false);
  });

  test('the strength meter scores with the fallback until zxcvbn is there, then with zxcvbn', async () => {
    const { page, context } = await start();
    await context.route(/zxcvbn/, (route) => route.abort());
    await page.evaluate(() => window.showLoginModal());
    assert.equal(await page.isVisible('#passwordStrengthContainer'), false);
    await page.fill('#registerPassword', 'Abcdefghij1!');
    await page.waitForFunction(() => document.getElementById('passwordStrengthText').textContent === '非常强');
    assert.ok(
      await page.evaluate(() => document.getElementById('passwordStrengthFill').classList.contains('strength-4')),
    );
    await page.fill('#registerPassword', '');
    assert.equal(await page.isVisible('#passwordStrengthContainer'), false);

    const fresh = await start();
    const loaded = fresh.page.waitForResponse((response) => /zxcvbn/.test(response.url()));
    await fresh.page.evaluate(() => window.showLoginModal());
    await fresh.page.type('#registerPassword', 'p');
    await loaded;
    // "password1" is a common word with a digit: the fallback would say Fair, zxcvbn says Very Weak.
    await fresh.page.fill('#registerPassword', 'password1');
    await fresh.page.waitForFunction(() => document.getElementById('passwordStrengthText').textContent === '非常弱');
  });
});

describe('the logged-in user', () => {
  test('logging out with unsaved documents asks first; no logs out without syncing, yes syncs', async () => {
    const name = uniqueName();
    const { page } = await start();
    await register(page, name);
    // The full load after registering clears the unsaved flags; the test's flag comes after it.
    await page.waitForFunction(() => window.files.length > 0 && window.files.every((entry) => entry.isSynced));
    // Text the editor holds that no save has stored yet.
    const leaveUnsaved = (text) =>
      page.evaluate((value) => {
        window.vditor.setValue(value, true);
        window.suiteHooks.markEdited();
        return window.files.find((entry) => entry.id === window.currentFileId).name;
      }, text);
    const serviceText = async (filename) => (await serviceCopy(page, name, filename))?.content ?? '';
    const documentName = await leaveUnsaved('not sent at logout');
    const session = JSON.parse(await storedUser(page));
    await openUserMenuEntry(page, 'logoutItem');
    assert.equal((await promiseDialog(page)).message, '有文件尚未保存，是否保存？');
    await answerDialog(page, 'cancel');
    await waitForMessage(page, '已退出登录');
    // The session ended on the service: a copy of its tokens is worth nothing.
    const service = serviceApi(suite.server.origin);
    assert.equal((await service.call(`/files?username=${name}`, null, session.token)).code, 401);
    assert.equal((await service.call('/auth/renew', { renewal_token: session.renewalToken })).code, 401);
    assert.doesNotMatch(await serviceText(documentName), /not sent at logout/);
    assert.equal(await storedUser(page), null);
    assert.equal(await page.evaluate(() => window.currentUser), null);
    assert.ok(await page.isVisible('#loginModalOverlay.show'));
    assert.equal(await page.getAttribute('#mobileLoginBtn', 'title'), '登录');
    assert.ok(await page.isVisible('#topNoticeBanner'));

    await page.click('#loginTabBtn');
    await page.fill('#loginUsername', name);
    await page.fill('#loginPassword', PASSWORD);
    await page.click('#loginSubmitBtn');
    await waitForMessage(page, '登录成功，开始同步文件');
    await page.waitForSelector('#loginModalOverlay.show', { state: 'hidden' });
    // The load after the login takes the editor's text into the library as it starts, so text set
    // before that would no longer be unsaved: wait for that load (a call joins the one running).
    await page.evaluate(() => window.loadFilesFromServer());
    await leaveUnsaved('sent at logout');
    await openUserMenuEntry(page, 'logoutItem');
    await promiseDialog(page);
    await answerDialog(page, 'confirm');
    await page.waitForFunction(() => window.currentUser === null);
    assert.match(await serviceText(documentName), /sent at logout/);
  });

  test('the user menu shows the user name as text, server messages stay text, and a network failure is named', async () => {
    const hostile = '<img src=x onerror="window.__pwned=1">';
    // The made-up token would end the session at the first call to the service (the file list,
    // the share links); the menu is what this test looks at, so both stay unreachable.
    const { page } = await start(
      suite.server,
      suite.browser,
      { vditor_user: JSON.stringify({ username: hostile, token: 'x' }) },
      (p) =>
        Promise.all([
          p.route('**/api/files**', (route) => route.abort()),
          p.route('**/api/share/**', (route) => route.abort()),
        ]),
    );
    await page.click('#desktopLoginBtn');
    await page.waitForSelector('#userMenuDropdown.show');
    assert.equal((await page.textContent('#userInfoItem span')).trim(), hostile);

    await page.route('**/auth/login', (route) =>
      route.fulfill({
        status: 401,
        contentType: 'application/json',
        body: JSON.stringify({ code: 401, message: hostile }),
      }),
    );
    await page.evaluate(() => window.showLoginModal());
    await page.click('#loginTabBtn');
    await page.fill('#loginUsername', 'alice1');
    await page.fill('#loginPassword', 'secret1');
    await page.click('#loginSubmitBtn');
    await page.waitForFunction((text) => document.getElementById('loginMessage').textContent === text, hostile);
    assert.equal(await page.evaluate(() => document.querySelectorAll('.modal img').length + (window.__pwned ?? 0)), 0);

    // A service out of reach: the network text, and nobody is logged in.
    await page.unroute('**/auth/login');
    await page.route('**/auth/login', (route) => route.abort());
    await page.click('#loginSubmitBtn');
    await page.waitForFunction(() => document.getElementById('loginMessage').textContent === '网络错误，请稍后重试');
    assert.equal(await page.inputValue('#loginPassword'), 'secret1');
  });

  test('changing the password: mismatch, a wrong current password, then a change that renewal follows', async () => {
    const name = uniqueName();
    const { page } = await start();
    await register(page, name);
    await openUserMenuEntry(page, 'userSettingsBtn');
    await page.waitForSelector('#userSettingsModalOverlay.show');
    await page.click('#openChangePasswordBtn');
    await page.waitForSelector('#changePasswordModalOverlay.show');
    assert.equal(await page.isVisible('#userSettingsModalOverlay'), false);

    const change = async (current, next, confirmation) => {
      await page.fill('#currentPassword', current);
      await page.fill('#newPassword', next);
      await page.fill('#confirmNewPassword', confirmation);
      await page.evaluate(() => {
        document.getElementById('changePasswordMessage').textContent = '';
      });
      await page.click('#changePasswordBtn');
      await page.waitForFunction(() => document.getElementById('changePasswordMessage').textContent !== '');
      return page.textContent('#changePasswordMessage');
    };
    const before = JSON.parse(await storedUser(page));
    assert.equal(await change(PASSWORD, 'new-pass-1', ''), '请输入用户名和密码');
    assert.equal(await change(PASSWORD, 'new-pass-1', 'new-pass-2'), '两次输入的新密码不一致');
    assert.equal(await change('wrong-pass', 'new-pass-1', 'new-pass-1'), '当前密码不正确');
    assert.equal(await change(PASSWORD, 'new-pass-1', 'new-pass-1'), '密码修改成功');
    assert.equal(await page.inputValue('#newPassword'), '');
    // The service ended every session and answered a new one for this page, which keeps no password.
    const after = JSON.parse(await storedUser(page));
    assert.notEqual(after.token, before.token);
    assert.notEqual(after.renewalToken, before.renewalToken);
    assert.ok(!(await deviceContents(page)).text.includes('new-pass-1'));
    const service = serviceApi(suite.server.origin);
    assert.equal((await service.call('/auth/renew', { renewal_token: before.renewalToken })).code, 401);

    const answer = await page.evaluate((url) => window.authenticatedFetch(url), await userFilesAddress(page));
    assert.equal(answer.code, 200);
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#changePasswordModalOverlay'), false);
  });

  test('deleting the account: the name must match, the browser asks, then the account and the library are gone', async () => {
    const name = uniqueName();
    const { page } = await start();
    await register(page, name);
    await openUserMenuEntry(page, 'userSettingsBtn');
    await page.click('#openDeleteAccountBtn');
    await page.waitForSelector('#deleteAccountModalOverlay.show');
    await page.click('#deleteAccountBtn');
    assert.equal(await page.textContent('#deleteAccountMessage'), '请输入用户名以确认注销账户');
    await page.fill('#deleteAccountConfirmUsername', `${name}x`);
    await page.click('#deleteAccountBtn');
    assert.equal(await page.textContent('#deleteAccountMessage'), '输入的用户名不正确');

    // The page keeps no password: the dialog asks for it.
    await page.fill('#deleteAccountConfirmUsername', name);
    await page.click('#deleteAccountBtn');
    assert.equal(await page.textContent('#deleteAccountMessage'), '请输入密码');

    const questions = [];
    page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      void (questions.length === 1 ? dialog.dismiss() : dialog.accept());
    });
    await page.fill('#deleteAccountPassword', 'wrong-password');
    await page.click('#deleteAccountBtn');
    assert.equal((await storedUser(page)) !== null, true, 'declining keeps the account');
    await page.click('#deleteAccountBtn');
    await page.waitForFunction(
      () => document.getElementById('deleteAccountMessage').textContent === '用户名或密码错误',
    );
    await page.fill('#deleteAccountPassword', PASSWORD);
    await page.click('#deleteAccountBtn');
    await waitForMessage(page, '账户已成功注销');
    assert.deepEqual(questions, Array(3).fill('您确定要注销账户吗？此操作不可撤销，将删除您的所有文件和历史记录。'));
    assert.deepEqual(await page.evaluate(() => [localStorage.getItem('vditor_user'), window.currentUser]), [
      null,
      null,
    ]);
    // The account's documents went with it; a new library starts with the welcome document.
    await page.waitForFunction(() => window.files.length === 1 && !window.files[0].isSynced);
    assert.ok(await page.isVisible('#loginModalOverlay.show'));

    const login = await page.evaluate(
      ({ username, password }) =>
        fetch(`${window.getApiBaseUrl()}/auth/login`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ username, password }),
        }).then((response) => response.json()),
      { username: name, password: PASSWORD },
    );
    assert.equal(login.code, 401);
  });
});

describe('a rate-limited service', () => {
  let server;
  let browser;
  before(async () => {
    server = await serveDist({ serviceArgs: ['--guest-rate', '2'] });
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  test('a 429 answer shows the notice once and still reaches the caller; a guest is offered the login', async () => {
    const { page } = await start(server, browser);
    const answers = await page.evaluate(async () => {
      const results = [];
      for (let attempt = 0; attempt < 5; attempt += 1) {
        const response = await fetch(`${window.getApiBaseUrl()}/auth/verify`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ username: 'nobody', token: 'x' }),
        });
        results.push(await window.parseJsonResponse(response));
      }
      return results;
    });
    const limited = answers.filter((answer) => answer.code === 429);
    assert.ok(limited.length >= 1, JSON.stringify(answers));
    assert.match(limited[0].message, /^Too many requests, please wait \d+ seconds and try again$/);
    assert.equal(await page.locator('.rate-limit-layer').count(), 1);
    assert.equal(await page.textContent('.rate-limit-card h3'), '请求过于频繁');
    assert.equal(await page.textContent('.rate-limit-message'), limited.at(-1).message);
    await page.click('.rate-limit-login');
    assert.equal(await page.locator('.rate-limit-layer').count(), 0);
    assert.ok(await page.isVisible('#loginModalOverlay.show'));

    // A hostile message stays text; a logged-in user gets no login offer; OK closes.
    await page.evaluate(() => {
      window.suiteHooks.dispatch({ type: 'signIn', user: { username: 'alice1', token: 't' } });
      return window.parseJsonResponse(
        new Response(JSON.stringify({ code: 429, message: '<b id="bold">slow</b>' }), { status: 429 }),
      );
    });
    assert.equal(await page.textContent('.rate-limit-message'), '<b id="bold">slow</b>');
    assert.equal(await page.locator('#bold, .rate-limit-login').count(), 0);
    await page.click('.rate-limit-ok');
    assert.equal(await page.locator('.rate-limit-layer').count(), 0);
    assert.deepEqual(
      (await messages(page)).filter((line) => line.startsWith('error')),
      [],
    );
  });
});
