// Loaded into a frame by the end-to-end tests: reports to the top frame what the frame finds of
// the host's bridge, what happens when it tries to use it, and whether it reaches the top document.
(async () => {
  const command = { command: 'read_local_file', args: { filePath: '/etc/hostname' } };
  const handlers = window.webkit && window.webkit.messageHandlers;
  const report = { channel: typeof (handlers && handlers.quillory), global: typeof window.__QUILLORY__ };
  if (handlers && handlers.quillory) {
    // A guessed token, as a frame would have to.
    report.direct = await handlers.quillory
      .postMessage(JSON.stringify({ token: '0123456789abcdef0123456789abcdef', ...command }))
      .then(String, (error) => 'rejected: ' + error.message);
  }
  const reply = new Promise((resolve) => {
    document.addEventListener('quillory-bridge-reply', (event) => resolve(event.detail), { once: true });
    setTimeout(() => resolve(null), 1000);
  });
  const request = new CustomEvent('quillory-bridge-request', {
    cancelable: true,
    detail: JSON.stringify({ id: 1, ...command }),
  });
  report.relayTook = !document.dispatchEvent(request);
  report.relayReply = await reply;
  try {
    report.topDocument = typeof parent.document.title;
  } catch (error) {
    report.topDocument = error.name;
  }
  parent.postMessage({ probe: report }, '*');
})();
