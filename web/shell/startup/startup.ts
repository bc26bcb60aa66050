// The page's start-up, run on the DOM-ready event in a fixed order: language, settings, screen
// mode, theme, the workspace with the library, then the editor.

import { desktopBridge } from '../../bridge/hostBridge';
import { checkNativeAppVersionUpdate } from '../../bridge/versionCheck';
import { applyTranslations } from '../i18n/applyTranslations';
import { buildStartupOptions, ensureVditorInitialized } from '../editor/instance';
import { setDebugMode } from '../settings/debugConsole';
import { bindSettingsDialog } from '../settings/dialog/settingsDialog';
import { bindUncertaintyUnlock } from '../settings/dialog/uncertaintyUnlock';
import { applyInterfaceMode } from '../settings/interfaceMode';
import { dispatchSettings, readStoredSettings } from '../settings/store';
import { resolveShortcuts } from '../shortcuts/catalogue';
import { startNightMode } from '../theme/nightMode';
import { isMobileUserAgent, startsInFileManagement } from './environment';
import { hideLoading, showLoading } from './loading';
import { enterEditorMode, enterFileManagementMode, setStartMode } from './screenModes';
import { startWorkspace } from './workspace';

const VERSION_CHECK_DELAY_MS = 1800;

const LONG_PRESS_TARGETS =
  'button, .mobile-action-btn, .bottom-btn, .dropdown-item, .mobile-toolbar-container, .mobile-bottom-bar, ' +
  '.file-list-sidebar, .modal-overlay, .sync-status, .jstree-anchor, .file-menu-btn';
const TEXT_TARGETS =
  '#vditor, .vditor, .vditor-content, input, textarea, [contenteditable=""], [contenteditable="true"]';

/** On touch devices a long press on a control must not open the browser's menu; text keeps it. */
function suppressControlContextMenu(): void {
  document.addEventListener(
    'contextmenu',
    (event) => {
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest(LONG_PRESS_TARGETS) && !target.closest(TEXT_TARGETS)) event.preventDefault();
    },
    true,
  );
}

function shareIdOf(search: string): string | null {
  return new URLSearchParams(search).get('share_id');
}

function followDesktopAssociationPreference(): void {
  const bridge = desktopBridge();
  if (!bridge) return;
  bridge
    .getMdAssociationEnabled()
    .then((enabled) => dispatchSettings({ type: 'set', field: 'mdFileAssociationEnabled', value: Boolean(enabled) }))
    .catch((error: unknown) => console.error('Failed to load md association setting from desktop runtime:', error));
}

function enterStartMode(fileManagement: boolean): void {
  if (fileManagement) {
    enterFileManagementMode();
    return;
  }
  enterEditorMode();
  ensureVditorInitialized().catch((error: unknown) => {
    console.error('Failed to initialize Vditor at startup:', error);
    // A start-up failure must not leave the page behind the loading screen.
    hideLoading();
  });
}

/** The main start-up sequence. */
export function runStartup(): void {
  window.i18n?.init();
  applyTranslations();
  if (isMobileUserAgent(navigator.userAgent)) suppressControlContextMenu();
  showLoading();
  const hasShareLink = shareIdOf(window.location.search) !== null;

  const stored = readStoredSettings();
  const settings = dispatchSettings({
    type: 'loaded',
    record: { ...stored, keyboardShortcuts: resolveShortcuts(stored.keyboardShortcuts) },
  });
  const fileManagement = startsInFileManagement(hasShareLink, settings.defaultFileOpening);
  setStartMode(fileManagement);

  void setDebugMode(settings.enableDebugMode, false);
  followDesktopAssociationPreference();
  applyInterfaceMode(settings);
  bindUncertaintyUnlock();
  startNightMode(settings.themeMode);
  buildStartupOptions();
  bindSettingsDialog();
  startWorkspace(hasShareLink);
  enterStartMode(fileManagement);
  setTimeout(() => void checkNativeAppVersionUpdate(), VERSION_CHECK_DELAY_MS);
}
