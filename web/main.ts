// Entry script. The module phase installs each part in the order the page relies on (the
// published surface, the sanitizer's guards and the bridge first, then the library's owner, then
// the parts that follow it); the start-up then runs on the DOM-ready event.

import '@fortawesome/fontawesome-free/css/all.min.css';
import './styles/layout.css';
import './styles/messages.css';
import './styles/buttons.css';
import './styles/toolbars.css';
import './styles/settings.css';
import './styles/fileTree.css';
import './styles/account.css';
import './styles/sync.css';

import { installHostBridge } from './bridge';
import { installAccount } from './documents/account';
import { restoreStoredUser } from './documents/api/storedUser';
import { installDrafts } from './documents/drafts';
import { installPersistence } from './documents/library';
import { installResources } from './documents/resources';
import { installLocalFiles } from './documents/localFiles';
import { installFileTree } from './documents/tree';
import { installSync } from './documents/sync';
import { textEngine } from './engine';
import { installPublishedSurface } from './facade/surface';
import { installOfflineWorker } from './offline';
import { installMenus } from './shell/menus';
import { installEditor } from './shell/editor';
import { installFeatures } from './shell/features';
import { installSanitizer } from './shell/sanitizer';
import { installSettings } from './shell/settings';
import { installStartup } from './shell/startup';

// The page's published surface first: features loaded later, the desktop program's scripts and
// every part below that still looks a name up on window find it in place.
installPublishedSurface();
installSanitizer();
installHostBridge();
installFeatures();

// The library's one owner comes alive: its persisting subscriber, then the signed-in user the
// device kept. The documents themselves are read from the device once the workspace starts.
installPersistence();
restoreStoredUser();

// Parts that follow the library, the editor and the session.
installEditor();
installFileTree();
installSync();
installLocalFiles();
installDrafts();
installAccount();
installResources();
installMenus();
installSettings();
installStartup();
// In a browser, the worker that lets the page start again without a network, once it has loaded.
installOfflineWorker();

// The engine's files were announced in the page head; starting its set-up now, instead of at
// the DOM-ready event, lets the library start the moment the page is ready. The start-up's own
// request shares this one.
void textEngine.init();
