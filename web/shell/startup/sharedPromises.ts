// The two one-time promises of the page: editor creation and text-engine readiness.

/**
 * The editor instance. The first call asks the editor module to create it; later calls share
 * that promise. A failed creation is forgotten so the next call tries again.
 */
export function ensureVditorInitialized(): Promise<unknown> {
  if (window.vditor && window.vditorReady) return Promise.resolve(window.vditor);
  if (window.vditorInitPromise) return window.vditorInitPromise;
  const creation = new Promise<unknown>((resolve) => {
    if (typeof window.createVditorInstance !== 'function') throw new Error('editor module unavailable');
    window.createVditorInstance(resolve);
  });
  const pending = creation.catch((error: unknown) => {
    if (window.vditorInitPromise === pending) window.vditorInitPromise = null;
    throw error;
  });
  window.vditorInitPromise = pending;
  return pending;
}

/** Called once by the file list after its first render in file-management start. */
export function onInitialFileListRendered(): void {
  ensureVditorInitialized().catch((error: unknown) => {
    console.error('Failed to initialize Vditor after file list ready:', error);
  });
}

/** Resolves once the text engine is ready; a failure is remembered for the page's life. */
export function ensureWasmTextEngineReady(): Promise<unknown> {
  if (window.wasmTextEngineReadyPromise) return window.wasmTextEngineReadyPromise;
  const gateway = window.wasmTextEngineGateway;
  const readiness =
    typeof gateway?.ensureReady !== 'function'
      ? Promise.reject(new Error('wasm text engine gateway unavailable'))
      : gateway.ensureReady().then((answer) => {
          if (answer?.code !== 200) throw new Error(answer?.message || 'wasm text engine initialization failed');
          return answer;
        });
  window.wasmTextEngineReadyPromise = readiness;
  return readiness;
}
