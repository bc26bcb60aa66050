// The host's end of the bridge inside the page. It runs at document start in a script world of
// its own, which page script cannot enter: only here are the message channel and this page
// load's token visible. Frames get no relay, and their own worlds have no channel.
//
// The page's interface (injected_bridge.js) hands each command over as a request event on the
// document whose detail is the JSON text {"id", "command", "args"}; the host's reply comes back
// as a reply event with the JSON text {"id", "reply"}. Only text crosses between the worlds.
/* exported relayToQuilloryHost */
function relayToQuilloryHost(settings) {
  'use strict';

  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[settings.handlerName];
  if (!channel) return;
  const token = settings.token;

  function answer(id, reply) {
    const detail = JSON.stringify({ id, reply });
    document.dispatchEvent(new CustomEvent(settings.replyEvent, { detail }));
  }

  document.addEventListener(settings.requestEvent, (event) => {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    let request;
    try {
      request = JSON.parse(detail);
    } catch {
      return;
    }
    if (!request || typeof request !== 'object' || typeof request.id !== 'number') return;
    // Tells the page's side synchronously that a relay took the request.
    event.preventDefault();
    const message = JSON.stringify({ token, command: String(request.command), args: request.args });
    channel.postMessage(message).then(
      (reply) => answer(request.id, String(reply)),
      (error) => answer(request.id, JSON.stringify({ ok: false, error: String(error && error.message) })),
    );
  });
}
