// Which earlier offline workers the page lets go before registering its own. Pure.

/** The worker's script, at the site root, and the scope it controls. */
export const WORKER_PATH = '/sw.js';
export const WORKER_SCOPE = '/';

export interface RegistrationFacts {
  scope: string;
  /** The script of its newest worker (installing, waiting or active), or "" when it has none. */
  scriptURL: string;
}

/**
 * The registrations to unregister: every one whose script looks like an offline worker ("/sw.js"
 * in its address) unless it is this site's worker on the site root, which is kept (the browser
 * updates it in place).
 */
export function registrationsToDrop<T extends RegistrationFacts>(
  registrations: readonly T[],
  pageAddress: string,
): T[] {
  const rootScope = new URL(WORKER_SCOPE, pageAddress).href;
  const ownScript = new URL(WORKER_PATH, pageAddress).href;
  return registrations.filter(
    ({ scope, scriptURL }) => scriptURL.includes(WORKER_PATH) && !(scope === rootScope && scriptURL === ownScript),
  );
}

export interface PlatformFacts {
  /** Whether the browser offers service workers at all. */
  serviceWorkers: boolean;
  /** Whether the page runs inside the desktop program, which serves its files itself. */
  desktopProgram: boolean;
  /** The page's address scheme, with its colon ("https:"). */
  protocol: string;
}

/** Only a browser that offers service workers, on a page served over the network. */
export function shouldRegisterWorker({ serviceWorkers, desktopProgram, protocol }: PlatformFacts): boolean {
  return serviceWorkers && !desktopProgram && (protocol === 'http:' || protocol === 'https:');
}
