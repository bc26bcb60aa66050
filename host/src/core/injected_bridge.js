// The host's script interface, injected at document start into the top frame of the
// application's own pages. The host wraps this function expression as (function)(settings);
// host/README.md describes the object it defines.
function installQuilloryHost(settings) {
  "use strict";

  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[settings.handlerName];
  if (!channel || Object.prototype.hasOwnProperty.call(window, settings.globalName)) return;
  const postToHost = channel.postMessage.bind(channel);

  function invoke(command, args) {
    let message;
    try {
      message = JSON.stringify({
        token: settings.token,
        command: String(command),
        args: args === undefined || args === null ? {} : args,
      });
    } catch (error) {
      return Promise.reject(error);
    }
    return postToHost(message).then((reply) => {
      const answer = JSON.parse(reply);
      if (answer.ok) return answer.value;
      throw new Error(answer.error);
    });
  }

  // Listeners by id; the host learns of each registration so that it knows, for example,
  // whether the page wants to decide about closing the window.
  const listeners = new Map();
  let nextListenerId = 1;

  function removeListener(id) {
    if (!listeners.delete(id)) return Promise.resolve();
    return invoke("event.unlisten", { id }).then(() => undefined);
  }

  function listen(event, handler) {
    if (typeof handler !== "function") {
      return Promise.reject(new TypeError("listen: the handler must be a function"));
    }
    const name = String(event);
    const id = nextListenerId++;
    listeners.set(id, { event: name, handler });
    return invoke("event.listen", { event: name, id }).then(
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
    let binary = "";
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
    open: (options) => invoke("dialog.open", options || {}),
    save: (options) => invoke("dialog.save", options || {}),
    message: (message, options) =>
      invoke("dialog.message", {
        ...(typeof options === "string" ? { title: options } : options || {}),
        message: String(message),
      }),
  });

  const fs = Object.freeze({
    readTextFile: (path) => invoke("fs.read_text_file", { path }),
    readTextFileLines: (path) => invoke("fs.read_text_file_lines", { path }),
    readFile: (path) => invoke("fs.read_file", { path }).then(base64ToBytes),
    readDir: (path) => invoke("fs.read_dir", { path }),
    exists: (path) => invoke("fs.exists", { path }),
    writeTextFile: (path, contents) => invoke("fs.write_text_file", { path, contents: String(contents) }),
    writeFile: (path, data) => invoke("fs.write_file", { path, data: bytesToBase64(data) }),
    create: (path) => invoke("fs.create", { path }),
    copyFile: (from, to) => invoke("fs.copy_file", { from, to }),
    rename: (from, to) => invoke("fs.rename", { from, to }),
    remove: (path, options) => invoke("fs.remove", { path, recursive: Boolean(options && options.recursive) }),
    truncate: (path, length) => invoke("fs.truncate", { path, length: length === undefined ? 0 : length }),
  });

  const opener = Object.freeze({
    openUrl: (url) => invoke("opener.open_url", { url }),
    openPath: (path) => invoke("opener.open_path", { path }),
  });

  const appWindow = Object.freeze({
    label: settings.windowLabel,
    onCloseRequested: (handler) => listen("window-close-requested", handler),
    onFocusChanged: (handler) => listen("window-focus-changed", handler),
    close: () => invoke("window.close"),
    setTheme: (theme) => invoke("window.set_theme", { theme }),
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
  Object.defineProperty(host, "__dispatch", { value: dispatch });
  Object.defineProperty(window, settings.globalName, { value: Object.freeze(host) });
}
