// Closing an overlay by its buttons, a click on the backdrop or Escape; the Escape listener
// lives only as long as the overlay is open. Escape closes only the topmost overlay: the
// conflict dialog applies choices when it closes, so an Escape meant for the comparison view
// above it must not reach it.

function isTopmost(overlay: HTMLElement): boolean {
  const shown = document.querySelectorAll('.modal-overlay.show');
  return shown[shown.length - 1] === overlay;
}

/** Binds the closing gestures; returns the function that unbinds the Escape listener. */
export function bindOverlayClose(overlay: HTMLElement, buttons: (HTMLElement | null)[], close: () => void): () => void {
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || event.defaultPrevented || !isTopmost(overlay)) return;
    event.preventDefault();
    close();
  };
  for (const button of buttons) button?.addEventListener('click', close);
  overlay.onclick = (event) => {
    if (event.target === overlay) close();
  };
  document.addEventListener('keydown', onKey);
  return () => document.removeEventListener('keydown', onKey);
}

export function formatTime(time: number): string {
  return new Date(time).toLocaleString(window.i18n?.getLanguage?.() === 'en' ? 'en-US' : 'zh-CN');
}
