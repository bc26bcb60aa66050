// A small stand-in of the desktop program's script interface (the global __QUILLORY__ that
// host/src/core/injected_bridge.js defines), injected before the page's own scripts. It records every call in window.__host so tests can see which route the bridge took.
// The file-system part refuses paths outside its scope, like the real plug-in.

export function installHostStandIn() {
  const scope = '/home/u/.local/share/quillory/';
  const host = {
    calls: [],
    listeners: [],
    unlistened: [],
    registrationDelayMs: 50,
    // Whether a path picked in the save dialog joins the plug-in's scope.
    pickedPathsInScope: true,
    dialogSelection: null,
    savePath: null,
    pendingPath: null,
    files: { '/home/u/a.md': '# outside', [`${scope}notes.md`]: '# inside' },
  };
  window.__host = host;
  // Paths the user picked in a dialog join the scope, as with the real plug-in.
  const picked = new Set();
  const inScope = (path) => {
    if (!path.startsWith(scope) && !picked.has(path)) throw new Error(`forbidden path: ${path}`);
  };
  window.__QUILLORY__ = {
    hostTag: 'quillory-desktop',
    // The invoke call is looked up on the object and then under `core`; the stand-in uses the latter.
    core: {
      async invoke(command, args) {
        host.calls.push([command, args]);
        switch (command) {
          case 'read_local_file': {
            const path = args.filePath.replace(/^(file:\/\/)+/, '');
            if (!(path in host.files))
              return {
                success: false,
                path: null,
                name: null,
                content: null,
                error: 'File not found',
                localFileMode: null,
              };
            return {
              success: true,
              path,
              name: path.split('/').pop(),
              content: host.files[path],
              error: null,
              localFileMode: 'quillory-desktop',
            };
          }
          case 'write_local_file':
            return { success: true, path: args.filePath.replace(/^(file:\/\/)+/, ''), error: null };
          case 'consume_pending_open_file_path': {
            const path = host.pendingPath;
            host.pendingPath = null;
            return path;
          }
          case 'get_md_association_enabled':
            return true;
          case 'set_md_association_enabled':
            return args.enabled;
          case 'open_external_url':
            if (!/^(https?|mailto|tel):/i.test(args.url))
              throw new Error('only http, https, mailto and tel addresses open');
            return null;
          default:
            throw new Error(`unknown command ${command}`);
        }
      },
    },
    event: {
      listen(name, handler) {
        host.calls.push(['event.listen', name]);
        const entry = { name, handler };
        host.listeners.push(entry);
        return new Promise((resolve) =>
          setTimeout(
            () =>
              resolve(async () => {
                host.unlistened.push(name);
                host.listeners = host.listeners.filter((other) => other !== entry);
              }),
            host.registrationDelayMs,
          ),
        );
      },
    },
    dialog: {
      async open(options) {
        host.calls.push(['dialog.open', options]);
        return host.dialogSelection;
      },
      async save(options) {
        host.calls.push(['dialog.save', options]);
        if (host.savePath && host.pickedPathsInScope) picked.add(host.savePath);
        return host.savePath;
      },
    },
    fs: {
      async readTextFile(path) {
        host.calls.push(['fs.readTextFile', path]);
        inScope(path);
        return host.files[path];
      },
      async writeTextFile(path, content) {
        host.calls.push(['fs.writeTextFile', path, content]);
        inScope(path);
      },
      async writeFile(path, bytes) {
        host.calls.push(['fs.writeFile', path, bytes.length]);
      },
    },
  };
  host.emit = (name, payload) =>
    host.listeners.filter((entry) => entry.name === name).forEach((entry) => entry.handler({ event: name, payload }));
}
