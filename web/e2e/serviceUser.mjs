// An account on the real service for the browser suites, made over HTTP as the page would, and
// the service's copies of documents read back for assertions.

let counter = 0;

async function call(origin, path, { token, body, query } = {}) {
  const address = `${origin}/api${path}${query ? `?${new URLSearchParams(query)}` : ''}`;
  const response = await fetch(address, {
    method: body ? 'POST' : 'GET',
    headers: { ...(body && { 'Content-Type': 'application/json' }), ...(token && { Authorization: `Bearer ${token}` }) },
    body: body && JSON.stringify(body),
  });
  return response.json();
}

/** Registers and logs in a fresh user; answers { origin, username, password, token }. */
export async function registerUser(origin) {
  counter += 1;
  const username = `u${Date.now().toString(36)}${counter}`.slice(0, 20);
  const password = 'secret-pass-1';
  const registered = await call(origin, '/auth/register', { body: { username, password } });
  if (registered.code !== 200) throw new Error(`registration failed: ${registered.message}`);
  const login = await call(origin, '/auth/login', { body: { username, password } });
  if (login.code !== 200) throw new Error(`login failed: ${login.message}`);
  return { origin, username, password, token: login.data.token };
}

/** Local storage that starts the page logged in as `user`, talking to the service that made it. */
export function loggedInStorage(user) {
  return { vditor_user: JSON.stringify({ username: user.username, token: user.token }), apiBaseUrl: `${user.origin}/api` };
}

export async function saveOnService(origin, user, filename, content) {
  const answer = await call(origin, '/files/save', { token: user.token, body: { username: user.username, filename, content } });
  if (answer.code !== 200) throw new Error(`save failed: ${answer.message}`);
  return answer.data;
}

/** The service's copy of a document ({ name, content, last_modified }), or null. */
export async function serviceCopy(origin, user, filename) {
  const answer = await call(origin, '/files/content', { token: user.token, query: { username: user.username, filename } });
  return answer.code === 200 ? answer.data : null;
}

/** The document's versions on the service, newest first. */
export async function serviceHistory(origin, user, filename) {
  const answer = await call(origin, '/files/history/list', { token: user.token, query: { username: user.username, filename } });
  return answer.code === 200 ? answer.data.history : [];
}
