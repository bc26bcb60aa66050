// The page's start-up, run on the DOM-ready event in a fixed order. Every call into another
// Part is made only when that Part has published its operation, so the page starts with any
// subset of the modules built.

import { desktopBridge } from '../../bridge/hostBridge';
import { byId } from '../dom';
import type { UserSettings } from '../settings';
import { readStored, readStoredJson, writeStored } from '../storage';
import { nightModeOfTheme, showNightMode } from '../theme';
import { isMobileUserAgent, startsInFileManagement } from './environment';
import { initGlobals } from './globals';
import { hideLoading, showLoading } from './loading';
import { enterEditorMode, enterFileManagementMode, toggleFileListSidebar } from './screenModes';
import {
  ensureVditorInitialized,
  ensureWasmTextEngineReady,
  onInitialFileListRendered,
} from './sharedPromises';
import { bindVideoCallDialog } from './videoCall';
import { startWorkspace } from './workspace';

const VERSION_CHECK_DELAY_MS = 1800;
const SHARE_OPEN_POLL_MS = 100;

const LONG_PRESS_TARGETS =
  'button, .mobile-action-btn, .bottom-btn, .dropdown-item, .mobile-toolbar-container, .mobile-bottom-bar, ' +
  '.file-list-sidebar, .modal-overlay, .sync-status, .jstree-anchor, .file-menu-btn';
const TEXT_TARGETS = '#vditor, .vditor, .vditor-content, input, textarea, [contenteditable=""], [contenteditable="true"]';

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

function loadSettings(): UserSettings {
  if (typeof window.loadUserSettings === 'function') return window.loadUserSettings();
  return readStoredJson('vditor_settings', {} as UserSettings, (value) => !!value && typeof value === 'object' && !Array.isArray(value));
}

function followDesktopAssociationPreference(): void {
  const bridge = desktopBridge();
  if (!bridge) return;
  bridge
    .getMdAssociationEnabled()
    .then((enabled) => {
      window.userSettings.mdFileAssociationEnabled = Boolean(enabled);
      writeStored('vditor_settings', JSON.stringify(window.userSettings));
    })
    .catch((error: unknown) => console.error('Failed to load md association setting from desktop runtime:', error));
}

function applyTheme(): void {
  window.nightMode = nightModeOfTheme(window.userSettings.themeMode);
  showNightMode(window.nightMode);
  window.syncThemeColor?.();
}

function bindDialogHandlers(): void {
  const history = byId('historyModalOverlay');
  byId('closeHistoryBtn')?.addEventListener('click', () => history?.classList.remove('show'));
  history?.addEventListener('click', (event) => {
    if (event.target === history) history.classList.remove('show');
  });
  window.bindSettingsDialog?.();
  window.bindStorageManagement?.();
  window.bindAboutDialog?.();
  window.bindServiceStatusDialog?.();
  bindVideoCallDialog();
}

function initTextEngineOnce(): void {
  const gateway = window.wasmTextEngineGateway;
  if (typeof gateway?.init !== 'function') return;
  gateway.init().then(
    (answer) => {
      if (answer?.code === 200) console.log('wasm loaded successfully');
      else console.warn('wasm text engine unavailable, using built-in fallbacks:', answer?.message);
    },
    (error: unknown) => console.warn('wasm text engine unavailable, using built-in fallbacks:', error),
  );
}

function enterStartMode(): void {
  if (window.startInFileManagementMode) {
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

/** Publishes the shell's own operations; part of the module phase. */
export function installStartupOperations(): void {
  const hasShareLink = () => shareIdOf(window.location.search) !== null;
  Object.assign(window, {
    enterFileManagementMode,
    enterEditorMode,
    toggleFileListSidebar,
    ensureVditorInitialized,
    ensureWasmTextEngineReady,
    onInitialFileListRendered,
    startWorkspace: () => startWorkspace(hasShareLink()),
  });
}

/** The main start-up sequence. */
export function runStartup(): void {
  if (window.i18n) {
    window.i18n.init();
    window.applyTranslations?.();
  }
  if (isMobileUserAgent(navigator.userAgent)) suppressControlContextMenu();
  showLoading();
  initGlobals();
  const hasShareLink = shareIdOf(window.location.search) !== null;

  window.initToolbarCatalogue?.();
  window.toolbarUncertaintyUnlocked = readStored('vditor_uncertainty_unlocked') === 'true';

  window.userSettings = loadSettings();
  const fileManagement = startsInFileManagement(hasShareLink, window.userSettings.defaultFileOpening);
  window.startInFileManagementMode = fileManagement;
  window.deferInitialFileOpen = fileManagement;
  window.isFileManagementMode = fileManagement;

  if (typeof window.resolveKeyboardShortcuts === 'function') {
    window.userSettings.keyboardShortcuts = window.resolveKeyboardShortcuts(window.userSettings);
  }
  void window.setDebugMode?.(window.userSettings.enableDebugMode === true, false);
  followDesktopAssociationPreference();
  window.applyInterfaceMode?.(window.userSettings);
  window.bindUncertaintyUnlock?.();
  applyTheme();
  window.buildEditorOptions?.();
  bindDialogHandlers();
  startWorkspace(hasShareLink);
  initTextEngineOnce();
  enterStartMode();
  setTimeout(() => void window.checkNativeAppVersionUpdate?.(), VERSION_CHECK_DELAY_MS);
}

/** A share address opens its document once the editor can take text. */
export function openSharedDocumentWhenReady(): void {
  const params = new URLSearchParams(window.location.search);
  const shareId = params.get('share_id');
  if (!shareId || typeof window.openSharedLink !== 'function') return;
  const sharePassword = params.get('share_password') ?? '';
  const timer = setInterval(() => {
    if (!window.vditorReady || typeof window.vditor?.setValue !== 'function') return;
    clearInterval(timer);
    window.openSharedLink?.(shareId, sharePassword);
  }, SHARE_OPEN_POLL_MS);
}
