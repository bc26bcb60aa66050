// Entry script. The module phase publishes every utility module's operations on window, in the
// order the page relies on (bridge first); the start-up then runs on the DOM-ready event.

import '@fortawesome/fontawesome-free/css/all.min.css';
import './styles/layout.css';
import './styles/messages.css';
import './styles/toolbars.css';
import './styles/settings.css';
import './styles/fileTree.css';
import './styles/account.css';
import './styles/sync.css';

import { installHostBridge, installNativeFileOps, installVersionCheck } from './bridge';
import { installAccount } from './documents/account';
import { installDrafts } from './documents/drafts';
import { installHistory } from './documents/history';
import { installApiClient } from './documents/api';
import { installLibrary } from './documents/library';
import { installFileTree } from './documents/tree';
import { installSync } from './documents/sync';
import { installTextEngineGateway } from './engine';
import { installEditor } from './shell/editor';
import { installI18n } from './shell/i18n';
import { installMenus } from './shell/menus';
import { installMessages } from './shell/messages';
import { installSanitizer } from './shell/sanitizer';
import { installSettings } from './shell/settings';
import { installShortcuts } from './shell/shortcuts';
import { installStartup } from './shell/startup';
import { installTheme } from './shell/theme';

installSanitizer();
installHostBridge();
installNativeFileOps();
installI18n();
installMessages();
installApiClient();
installVersionCheck();
installTextEngineGateway();
installLibrary();
installFileTree();
installSync();
installDrafts();
installHistory();
installTheme();
installShortcuts();
installMenus();
installSettings();
installEditor();
installStartup();
// After the start-up, so that its DOM-ready step has read the user record when this one runs.
installAccount();

// The engine's files were announced in the page head; starting its set-up now, instead of at
// the DOM-ready event, lets the library start the moment the page is ready. The start-up's own
// request shares this one.
void window.wasmTextEngineGateway?.init();
