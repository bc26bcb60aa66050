// The resource runtime: the loader, the renderer of stored pictures, the exchange of local and
// blob addresses in documents.

export { ResourceLoader, startResourceCleanup, fetchResource } from './resourceLoader';
export { ResourceRenderer } from './resourceRenderer';
export { LocalImageManager } from './localImageManager';
export { resourceStore } from './resourceStore';

import { ResourceRenderer } from './resourceRenderer';
import { startResourceCleanup } from './resourceLoader';

/** Starts the runtime at page start: the periodic release and the passes over stored pictures. */
export function installResources(): void {
  startResourceCleanup();
  void ResourceRenderer.init();
}
