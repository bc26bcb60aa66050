// Loading and rendering the library need the text engine's path functions, so both wait for
// the engine here. A page built without the engine gateway is let through.

import { errorMessage } from '../../shell/errors';
import { isEnglish } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages/notices';

function engineReady(): boolean {
  const status = window.wasmTextEngineGateway?.getStatus?.();
  return !!status?.ready && !status.disabledByError;
}

/** Resolves when `operation` may run; rejects (after telling the user) when the engine failed. */
export async function passTextEngineGate(operation: string): Promise<void> {
  if (!window.wasmTextEngineGateway || engineReady()) return;
  if (typeof window.ensureWasmTextEngineReady !== 'function') {
    throw new Error(`wasm text engine is required before ${operation}`);
  }
  try {
    await window.ensureWasmTextEngineReady();
  } catch (error) {
    const reason = errorMessage(error) || 'wasm text engine unavailable';
    showMessage(`${isEnglish() ? 'Initialization failed: ' : '初始化失败：'}${reason}`, 'error');
    console.error(`[files] wasm gating failed before ${operation}:`, error);
    throw error;
  }
  if (!engineReady()) throw new Error(`wasm text engine is required before ${operation}`);
}
