// A stand-in for a language model server speaking the chat-completions protocol, on a loopback
// port it picks itself. It records every request it receives and answers the way it was last
// told to: a canned completion, or one of the ways a real upstream goes wrong.
import http from 'node:http';

// What the stand-in does with the next requests. `content` answers a completion; the others
// play a faulty upstream.
//   { content }                     200 with that completion
//   { status, body }                that status and raw body
//   { body }                        200 with a raw body (malformed JSON, a wrong shape)
//   { bytes }                       200 with a JSON-looking body of that many bytes
//   { hold: true }                  answers `content` only once release() is called
//   { silent: true }                never answers
export async function startChatUpstream() {
  const received = [];
  let behaviour = { content: 'stand-in answer' };
  let held = [];
  const sockets = new Set();

  const completion = (content) =>
    JSON.stringify({
      id: 'chatcmpl-stand-in',
      object: 'chat.completion',
      choices: [{ index: 0, message: { role: 'assistant', content }, finish_reason: 'stop' }],
    });

  const server = http.createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      let body;
      try {
        body = JSON.parse(text);
      } catch {
        body = text;
      }
      received.push({ method: request.method, path: request.url, headers: request.headers, body });
      const play = behaviour;
      if (play.silent) return;
      const send = (status, payload) => {
        response.writeHead(status, { 'Content-Type': 'application/json' });
        response.end(payload);
      };
      if (play.hold) {
        held.push(() => send(200, completion(play.content ?? 'released')));
      } else if (play.bytes) {
        response.writeHead(200, { 'Content-Type': 'application/json' });
        const piece = Buffer.alloc(64 * 1024, 'a');
        let left = play.bytes;
        response.write('{"choices":[{"message":{"content":"');
        const pump = () => {
          while (left > 0) {
            const part = piece.subarray(0, Math.min(left, piece.length));
            left -= part.length;
            if (!response.write(part)) return response.once('drain', pump);
          }
          response.end('"}}]}');
        };
        response.on('error', () => {});
        pump();
      } else if (play.status || play.body !== undefined) {
        send(play.status ?? 200, play.body ?? '');
      } else {
        send(200, completion(play.content));
      }
    });
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();

  return {
    baseUrl: `http://127.0.0.1:${port}/v1`,
    received,
    play(next) {
      behaviour = next;
    },
    // Answers every held request.
    release() {
      const waiting = held;
      held = [];
      for (const answer of waiting) answer();
      return waiting.length;
    },
    heldCount: () => held.length,
    async stop() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
