// Registers the offline worker (/sw.js) once the page has loaded, in a browser only: the desktop
// program serves every file from itself and never needs it.

import { isDesktopProgram } from '../bridge';
import { WORKER_PATH, WORKER_SCOPE, registrationsToDrop, shouldRegisterWorker } from './registrations';

function scriptOf(registration: ServiceWorkerRegistration): string {
  return (registration.installing ?? registration.waiting ?? registration.active)?.scriptURL ?? '';
}

async function registerOfflineWorker(container: ServiceWorkerContainer): Promise<void> {
  try {
    const registrations = (await container.getRegistrations()).map((registration) => ({
      registration,
      scope: registration.scope,
      scriptURL: scriptOf(registration),
    }));
    await Promise.all(
      registrationsToDrop(registrations, window.location.href).map(({ registration }) => registration.unregister()),
    );
    // The browser checks the worker's script itself on every load, never through its HTTP
    // cache, so a new build reaches an installed page at once.
    await container.register(WORKER_PATH, { scope: WORKER_SCOPE, updateViaCache: 'none' });
  } catch (error) {
    console.error('ServiceWorker registration failed:', error);
  }
}

export function installOfflineWorker(): void {
  const platform = {
    serviceWorkers: 'serviceWorker' in navigator,
    desktopProgram: isDesktopProgram(),
    protocol: window.location.protocol,
  };
  if (!shouldRegisterWorker(platform)) return;
  // After the load event, so that fetching the worker and its files never competes with the
  // page's own start.
  const register = () => void registerOfflineWorker(navigator.serviceWorker);
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
