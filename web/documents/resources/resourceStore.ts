// The page's one connection to the resource store, shared by the loader, uploads kept on the
// device and the attachment library.

import { IndexedDBManager } from '../library/indexedDb';

export const resourceStore = new IndexedDBManager();
