// Presentation mode: the editor alone on the whole screen, until full screen ends (Escape). Loaded
// on first use: most sessions never present.

import { showMessage } from '../messages/notices';
import { text } from '../i18n/lookup';

type VendorDocument = Document & {
  webkitFullscreenElement?: Element | null;
  mozFullScreenElement?: Element | null;
  msFullscreenElement?: Element | null;
};
type VendorElement = HTMLElement & {
  webkitRequestFullscreen?: () => Promise<void> | void;
  mozRequestFullScreen?: () => Promise<void> | void;
  msRequestFullscreen?: () => Promise<void> | void;
};

const CHANGE_EVENTS = ['fullscreenchange', 'webkitfullscreenchange', 'mozfullscreenchange', 'MSFullscreenChange'];

let active = false;

function regions(): HTMLElement[] {
  return ['.mobile-toolbar-container', '.mobile-bottom-bar']
    .map((selector) => document.querySelector<HTMLElement>(selector))
    .filter((node): node is HTMLElement => node !== null);
}

function editorContainer(): HTMLElement | null {
  return document.querySelector<HTMLElement>('.editor-container');
}

function fullscreenElement(): Element | null {
  const doc = document as VendorDocument;
  return (
    doc.fullscreenElement ?? doc.webkitFullscreenElement ?? doc.mozFullScreenElement ?? doc.msFullscreenElement ?? null
  );
}

function requestFullscreen(): Promise<void> {
  const root = document.documentElement as VendorElement;
  const request =
    root.requestFullscreen?.bind(root) ??
    root.webkitRequestFullscreen?.bind(root) ??
    root.mozRequestFullScreen?.bind(root) ??
    root.msRequestFullscreen?.bind(root);
  if (!request) return Promise.reject(new Error('full screen unavailable'));
  return Promise.resolve(request());
}

function restore(): void {
  active = false;
  for (const event of CHANGE_EVENTS) document.removeEventListener(event, onFullscreenChange);
  for (const region of regions()) region.style.display = '';
  const editor = editorContainer();
  if (editor) {
    editor.style.top = '';
    editor.style.height = '';
  }
}

function onFullscreenChange(): void {
  if (!active || fullscreenElement()) return;
  restore();
  showMessage(text('presentationModeEnded', '已退出演示模式'), 'info');
}

export function startPresentationMode(): void {
  if (active) return;
  active = true;
  for (const region of regions()) region.style.display = 'none';
  const editor = editorContainer();
  if (editor) {
    editor.style.top = '0';
    editor.style.height = '100vh';
  }
  for (const event of CHANGE_EVENTS) document.addEventListener(event, onFullscreenChange);
  // Without full screen there would be no Escape to leave by, so a refusal brings the page back.
  requestFullscreen().then(
    () => showMessage(text('presentationModeStarted', '已进入演示模式，按 ESC 键退出'), 'info'),
    (error: unknown) => {
      console.error('Failed to enter full screen:', error);
      restore();
    },
  );
}
