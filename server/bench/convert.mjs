// Conversions as the page asks for them: Markdown of 1 MB to HTML, and a document of about 20
// pages to a PDF and to a Word file, each timed end to end through the service (median of a few
// rounds, one after another).
import { startService } from '../../tests/e2e/lib/service.mjs';

const rounds = Number(process.env.BENCH_CONVERT_ROUNDS ?? 5);

// Five sections fill about three pages of A4 at the default settings, so 34 make about 20: a heading, prose, a list, a table,
// code and a formula, with Chinese text.
function section(n) {
  const prose = `Paragraph ${n} explains the results in plain words, 中文说明第 ${n} 段。 `.repeat(6);
  return [
    `## Section ${n}`,
    '',
    prose,
    '',
    '- first point\n- second point\n- third point',
    '',
    '| quarter | revenue | cost |\n|---|---:|---:|',
    ...Array.from({ length: 8 }, (_, row) => `| Q${row + 1} | ${row * 100} | ${row * 60} |`),
    '',
    '```js\nconst total = items.reduce((sum, item) => sum + item.value, 0);\n```',
    '',
    `$$\\sum_{i=1}^{${n}} i = \\frac{${n}(${n}+1)}{2}$$`,
    '',
  ].join('\n');
}

async function post(url, body) {
  const response = await fetch(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  const bytes = Buffer.from(await response.arrayBuffer());
  if (response.status !== 200) throw new Error(`${url}: ${response.status} ${bytes.subarray(0, 300)}`);
  return bytes;
}

async function median(send, count) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    const start = process.hrtime.bigint();
    await send();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

const document = Array.from({ length: 34 }, (_, n) => section(n + 1)).join('\n');
let megabyte = '';
while (megabyte.length < 1024 * 1024) megabyte += section(megabyte.length);

const service = await startService({ args: ['--convert-guest-rate', '0'] });
try {
  const markdownUrl = `${service.api}/convert/markdown`;
  const html = JSON.parse(await post(markdownUrl, { content: document })).data;
  const page = `<!DOCTYPE html><html><head><meta charset="UTF-8"></head><body>${html}</body></html>`;
  const pdfAnswer = JSON.parse(await post(`${service.api}/convert/pdf`, { html: page }));
  const pdf = Buffer.from(await (await fetch(`${service.origin}${pdfAnswer.url}`)).arrayBuffer());
  const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) ?? []).length;

  const results = [
    ['Markdown to HTML, 1 MB', await median(() => post(markdownUrl, { content: megabyte }), 20)],
    [`PDF, ${pages} pages`, await median(() => post(`${service.api}/convert/pdf`, { html: page }), rounds)],
    [
      'Word file, the same document',
      await median(() => post(`${service.api}/convert/docx`, { markdown: document }), rounds),
    ],
  ];
  console.log('quillory-server conversions: median ms per request, end to end');
  for (const [label, ms] of results) console.log(`${label.padEnd(44)} ${ms.toFixed(1).padStart(10)}`);
  console.log('goal: Markdown of 1 MB under 20 ms in the converter; the PDF under 3 s');
} finally {
  await service.stop();
}
