// Entry script. The module phase publishes every utility module's operations on window, in the
// order the page relies on (bridge first); the start-up then runs on the DOM-ready event.

import '@fortawesome/fontawesome-free/css/all.min.css';
import './styles/layout.css';
import './styles/messages.css';

import { installHostBridge, installNativeFileOps, installVersionCheck } from './bridge';
import { installServiceAddresses } from './documents/api/addresses';
import { installTextEngineGateway } from './engine';
import { installI18n } from './shell/i18n';
import { installMessages } from './shell/messages';
import { installStartup } from './shell/startup';

installHostBridge();
installNativeFileOps();
installI18n();
installMessages();
installServiceAddresses();
installVersionCheck();
installTextEngineGateway();
installStartup();

// The engine's files were announced in the page head; starting its set-up now, instead of at
// the DOM-ready event, lets the library start the moment the page is ready. The start-up's own
// request shares this one.
void window.wasmTextEngineGateway?.init();
