// Accounts on the real service for the tests that cross components, made over HTTP as the page
// makes them, and the service's copies of documents read back for assertions.

/** Every account the tests make has this password, unless a test changes it. */
export const PASSWORD = 'Secret-pass1';
let nameCounter = 0;

/** One request to the service's API as the page sends it (POST when there is a body); answers the parsed JSON. */
export async function callApi(origin, path, { token, body } = {}) {
  const headers = {
    ...(body && { 'Content-Type': 'application/json' }),
    ...(token && { Authorization: `Bearer ${token}` }),
  };
  const response = await fetch(
    `${origin}/api${path}`,
    body ? { method: 'POST', headers, body: JSON.stringify(body) } : { headers },
  );
  return response.json();
}

/** Logs an existing account in; answers { origin, username, password, token }. */
export async function logIn(origin, username, password) {
  const login = await callApi(origin, '/auth/login', { body: { username, password } });
  if (login.code !== 200) throw new Error(`login of ${username} failed: ${login.message}`);
  return { origin, username, password, token: login.data.token };
}

/** Registers and logs in a fresh user whose name starts with `prefix`. */
export async function registerUser(origin, { prefix = 'u', password = PASSWORD } = {}) {
  nameCounter += 1;
  const username = `${prefix}${Date.now().toString(36)}${nameCounter}`.slice(0, 20);
  const registered = await callApi(origin, '/auth/register', { body: { username, password } });
  if (registered.code !== 200) throw new Error(`registration of ${username} failed: ${registered.message}`);
  return logIn(origin, username, password);
}

/** Local storage that starts the page logged in as `user`, talking to the service that made it. */
export function loggedInStorage(user) {
  return {
    vditor_user: JSON.stringify({ username: user.username, token: user.token }),
    apiBaseUrl: `${user.origin}/api`,
  };
}

/** The service's API for a test's own requests (not the page's), on behalf of a `user` it made. */
export function serviceApi(origin) {
  const call = (path, body, token) => callApi(origin, path, { body, token });
  const query = (user, filename) =>
    new URLSearchParams({ username: user.username, ...(filename !== undefined && { filename }) });
  return {
    call,
    register: (prefix = 'sync') => registerUser(origin, { prefix }),
    save: (user, filename, content) => call('/files/save', { username: user.username, filename, content }, user.token),
    remove: (user, filename) => call('/files/delete', { username: user.username, filename }, user.token),
    async content(user, filename) {
      const answer = await call(`/files/content?${query(user, filename)}`, null, user.token);
      return answer.code === 200 ? answer.data.content : null;
    },
    async names(user) {
      const answer = await call(`/files?${query(user)}`, null, user.token);
      return answer.data.files.map((file) => file.name).sort();
    },
    // Every version, newest first, each with its whole text (the list pages and carries excerpts).
    async history(user, filename) {
      const versions = [];
      for (;;) {
        const page = new URLSearchParams([
          ...query(user, filename),
          ['offset', String(versions.length)],
          ['limit', '200'],
        ]);
        const answer = await call(`/files/history/list?${page}`, null, user.token);
        if (answer.code !== 200 || answer.data.history.length === 0) break;
        versions.push(...answer.data.history);
        if (versions.length >= answer.data.total) break;
      }
      // One after another: the service caps the connections one address may hold open.
      const withTexts = [];
      for (const version of versions) {
        const one = new URLSearchParams([...query(user, filename), ['version_id', String(version.version_id)]]);
        const answer = await call(`/files/history/version?${one}`, null, user.token);
        withTexts.push({ ...version, content: answer.data.content });
      }
      return withTexts;
    },
  };
}
