// The optional debug console (Eruda, a console for phones without developer tools). Its module
// is large, so it is fetched only when the console is first switched on.

import { showMessage } from '../messages/notices';
import { text } from '../i18n/lookup';

interface DebugConsole {
  init(): void;
  destroy(): void;
}

let load: Promise<DebugConsole> | null = null;
let active = false;
// Requests run one after another, so two quick switches never initialise the console twice.
let queue: Promise<unknown> = Promise.resolve();

function loadConsole(): Promise<DebugConsole> {
  if (!load) {
    load = import('eruda').then((module) => module.default as DebugConsole);
    // A failed load is forgotten, so the next request tries again.
    load.catch(() => {
      load = null;
    });
  }
  return load;
}

async function switchConsole(on: boolean, reportFailures: boolean): Promise<boolean> {
  if (on === active) return true;
  if (!on) {
    try {
      (await load)?.destroy();
    } catch (error) {
      console.error('Failed to close the debug console:', error);
    }
    active = false;
    return true;
  }
  try {
    (await loadConsole()).init();
    active = true;
    return true;
  } catch (error) {
    console.error('Failed to enable Eruda debug mode:', error);
    if (reportFailures) showMessage(text('debugModeLoadFailed', '调试模式加载失败'), 'error');
    return false;
  }
}

/** Switches the console on or off; answers whether it is now in the wanted state. */
export function setDebugMode(on: boolean, reportFailures: boolean): Promise<boolean> {
  const next = queue.then(() => switchConsole(on, reportFailures));
  queue = next.catch(() => undefined);
  return next;
}
