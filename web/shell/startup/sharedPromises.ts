// The text engine's readiness: one promise for the page, shared by everyone who waits for it.

import { textEngine } from '../../engine/gateway';

let readiness: Promise<unknown> | null = null;

/** The one readiness promise, or null before anyone asked for it. */
export function textEngineReadiness(): Promise<unknown> | null {
  return readiness;
}

/** Resolves once the text engine is ready; a failure is remembered for the page's life. */
export function ensureWasmTextEngineReady(): Promise<unknown> {
  readiness ??= textEngine.ensureReady().then((answer) => {
    if (answer?.code !== 200) throw new Error(answer?.message || 'wasm text engine initialization failed');
    return answer;
  });
  return readiness;
}
