// The host's script interface, injected at document start into the top frame of the
// application's own pages. The host wraps this function expression as (function)(settings);
// host/README.md describes the object it defines.
//
// Commands travel to the host through the relay (bridge_relay.js), which lives in a script world
// of its own and alone holds the channel and the token, so nothing here is secret. The built-ins
// this file uses are still taken before any page script runs, so that a page replacing them
// cannot misroute or break the bridge.
/* exported installQuilloryHost */
function installQuilloryHost(settings) {
  'use strict';

  if (Object.prototype.hasOwnProperty.call(window, settings.globalName)) return;

  const apply = Reflect.apply;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseConstructor = Promise;
  const ErrorConstructor = Error;
  const TypeErrorConstructor = TypeError;
  const CustomEventConstructor = CustomEvent;
  const toText = String;
  const dispatchEvent = EventTarget.prototype.dispatchEvent;
  const addEventListener = EventTarget.prototype.addEventListener;
  const detailOf = Object.getOwnPropertyDescriptor(CustomEvent.prototype, 'detail').get;
  const documentAtStart = document;

  // Requests waiting for their reply, by id; a dictionary without a prototype to consult.
  const waiting = Object.create(null);
  let nextRequestId = 1;

  apply(addEventListener, documentAtStart, [
    settings.replyEvent,
    (event) => {
      const detail = apply(detailOf, event, []);
      if (typeof detail !== 'string') return;
      let envelope;
      let answer;
      try {
        envelope = parse(detail);
        answer = parse(envelope.reply);
      } catch {
        return;
      }
      const request = waiting[envelope.id];
      if (!request) return;
      delete waiting[envelope.id];
      if (answer.ok) request.resolve(answer.value);
      else request.reject(new ErrorConstructor(answer.error));
    },
  ]);

  function invoke(command, args) {
    // The arguments are serialised on their own, so whatever a page hooks into serialisation
    // sees only them; the rest of the request is spliced around them.
    let argumentText;
    let commandText;
    try {
      argumentText = stringify(args === undefined || args === null ? {} : args);
      commandText = stringify(toText(command));
    } catch (error) {
      return apply(PromiseConstructor.reject, PromiseConstructor, [error]);
    }
    if (typeof argumentText !== 'string') {
      return apply(PromiseConstructor.reject, PromiseConstructor, [
        new TypeErrorConstructor('invoke: the arguments cannot be sent to the host'),
      ]);
    }
    const id = nextRequestId++;
    const detail = '{"id":' + id + ',"command":' + commandText + ',"args":' + argumentText + '}';
    return new PromiseConstructor((resolve, reject) => {
      waiting[id] = { resolve, reject };
      const request = new CustomEventConstructor(settings.requestEvent, { detail, cancelable: true });
      // The relay cancels the event when it takes the request; nobody took it otherwise.
      if (apply(dispatchEvent, documentAtStart, [request])) {
        delete waiting[id];
        reject(new ErrorConstructor('The desktop host is unavailable'));
      }
    });
  }

  // Listeners by id; the host learns of each registration so that it knows, for example,
  // whether the page wants to decide about closing the window.
  const listeners = new Map();
  let nextListenerId = 1;

  function removeListener(id) {
    if (!listeners.delete(id)) return Promise.resolve();
    return invoke('event.unlisten', { id }).then(() => undefined);
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') {
      return Promise.reject(new TypeError('listen: the handler must be a function'));
    }
    const name = String(event);
    const id = nextListenerId++;
    listeners.set(id, { event: name, handler });
    return invoke('event.listen', { event: name, id }).then(
      () => () => removeListener(id),
      (error) => {
        listeners.delete(id);
        throw error;
      },
    );
  }

  function dispatch(event, payload) {
    for (const [id, listener] of Array.from(listeners)) {
      if (listener.event !== event || !listeners.has(id)) continue;
      try {
        listener.handler({ event, id, payload });
      } catch (error) {
        console.error(error);
      }
    }
  }

  const bytesToBase64 = (data) => {
    const view = ArrayBuffer.isView(data)
      ? new Uint8Array(data.buffer, data.byteOffset, data.byteLength)
      : new Uint8Array(data);
    let binary = '';
    for (let start = 0; start < view.length; start += 0x8000) {
      binary += String.fromCharCode.apply(null, view.subarray(start, start + 0x8000));
    }
    return btoa(binary);
  };

  const base64ToBytes = (text) => {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };

  const dialog = Object.freeze({
    open: (options) => invoke('dialog.open', options || {}),
    save: (options) => invoke('dialog.save', options || {}),
    message: (message, options) =>
      invoke('dialog.message', {
        ...(typeof options === 'string' ? { title: options } : options || {}),
        message: String(message),
      }),
  });

  const fs = Object.freeze({
    readTextFile: (path) => invoke('fs.read_text_file', { path }),
    readTextFileLines: (path) => invoke('fs.read_text_file_lines', { path }),
    readFile: (path) => invoke('fs.read_file', { path }).then(base64ToBytes),
    readDir: (path) => invoke('fs.read_dir', { path }),
    exists: (path) => invoke('fs.exists', { path }),
    writeTextFile: (path, contents) => invoke('fs.write_text_file', { path, contents: String(contents) }),
    writeFile: (path, data) => invoke('fs.write_file', { path, data: bytesToBase64(data) }),
    create: (path) => invoke('fs.create', { path }),
    copyFile: (from, to) => invoke('fs.copy_file', { from, to }),
    rename: (from, to) => invoke('fs.rename', { from, to }),
    remove: (path, options) => invoke('fs.remove', { path, recursive: Boolean(options && options.recursive) }),
    truncate: (path, length) => invoke('fs.truncate', { path, length: length === undefined ? 0 : length }),
  });

  const opener = Object.freeze({
    openUrl: (url) => invoke('opener.open_url', { url }),
    openPath: (path) => invoke('opener.open_path', { path }),
  });

  const appWindow = Object.freeze({
    label: settings.windowLabel,
    onCloseRequested: (handler) => listen('window-close-requested', handler),
    onFocusChanged: (handler) => listen('window-focus-changed', handler),
    close: () => invoke('window.close'),
    setTheme: (theme) => invoke('window.set_theme', { theme }),
  });

  const host = {
    hostTag: settings.hostTag,
    version: settings.version,
    invoke,
    listen,
    event: Object.freeze({ listen }),
    dialog,
    fs,
    opener,
    window: appWindow,
  };
  // The host delivers events through this; it is not part of the interface for page script.
  Object.defineProperty(host, '__dispatch', { value: dispatch });
  Object.defineProperty(window, settings.globalName, { value: Object.freeze(host) });
}
