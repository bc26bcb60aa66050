// Creates the benchmark's users, each with 100 documents, and prints "username token" lines.
// Usage: node setup.mjs API_BASE USER_COUNT
const [base, countText] = process.argv.slice(2);
const count = Number(countText);
const documentsPerUser = 100;
const content = 'Quillory benchmark text. '.repeat(82).slice(0, 2048);

async function post(path, body, token) {
  const response = await fetch(`${base}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  const answer = await response.json();
  if (answer.code !== 200 && !(path === '/auth/register' && answer.code === 409)) {
    throw new Error(`${path}: ${answer.message}`);
  }
  return answer;
}

async function prepare(index) {
  const username = `bench${index}`;
  await post('/auth/register', { username, password: 'benchmark1' });
  const token = (await post('/auth/login', { username, password: 'benchmark1' })).data.token;
  for (let i = 0; i < documentsPerUser; ++i) {
    await post('/files/save', { username, filename: `bench/doc${i}.md`, content }, token);
  }
  return `${username} ${token}`;
}

const lines = await Promise.all(Array.from({ length: count }, (_, index) => prepare(index)));
console.log(lines.join('\n'));
