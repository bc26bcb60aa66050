// What the /ai gateway adds to the model server's own time: the same completion asked of a
// stand-in chat-completions server directly (the reference) and through the service, one request
// after another on kept-alive connections, in the same run.
import { startChatUpstream } from '../../tests/e2e/lib/chat-upstream.mjs';
import { startService } from '../../tests/e2e/lib/service.mjs';

const rounds = Number(process.env.BENCH_AI_ROUNDS ?? 2000);
const warmup = 200;

async function timed(send) {
  for (let i = 0; i < warmup; ++i) await send();
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    const start = process.hrtime.bigint();
    await send();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], p99: times[Math.floor(times.length * 0.99)] };
}

async function post(url, body) {
  const response = await fetch(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  const answer = await response.json();
  if (response.status !== 200) throw new Error(`${url}: ${response.status} ${JSON.stringify(answer)}`);
  return answer;
}

const upstream = await startChatUpstream();
upstream.play({ content: 'x^2 + y^2 = z^2 | x^2 + y^2 = z^2' });
const service = await startService({
  args: ['--ai-base-url', upstream.baseUrl, '--ai-model', 'bench', '--ai-guest-rate', '1000000'],
});
try {
  const completion = {
    model: 'bench',
    messages: [
      { role: 'system', content: 'You find LaTeX formulas.' },
      { role: 'user', content: 'Formulas for: pythagoras' },
    ],
  };
  const direct = await timed(() => post(`${upstream.baseUrl}/chat/completions`, completion));
  const gateway = await timed(() => post(`${service.api}/ai/formula`, { keyword: 'pythagoras', language: 'en' }));

  const cell = (ms) => (ms === undefined ? '' : ms.toFixed(3)).padStart(10);
  const row = (label, median, p99) => console.log(`${label.padEnd(52)} ${cell(median)} ${cell(p99)}`);
  console.log(
    `quillory-server /ai gateway: ${rounds} sequential requests per row, a stand-in model that answers at once`,
  );
  console.log(`${'scenario'.padEnd(52)} ${'median ms'.padStart(10)} ${'p99 ms'.padStart(10)}`);
  row('model server directly (reference)', direct.median, direct.p99);
  row('POST /api/ai/formula through the service', gateway.median, gateway.p99);
  // Tails of two separate runs on a shared machine do not subtract meaningfully; medians do.
  row('overhead of the gateway (difference of medians)', gateway.median - direct.median);
  console.log('goal: overhead < 5 ms');
} finally {
  await service.stop();
  await upstream.stop();
}
