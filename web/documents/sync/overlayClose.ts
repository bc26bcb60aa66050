// Closing an overlay by its buttons, a click on the backdrop or Escape; the Escape listener
// lives only as long as the overlay is open.

/** Binds the closing gestures; returns the function that unbinds the Escape listener. */
export function bindOverlayClose(overlay: HTMLElement, buttons: (HTMLElement | null)[], close: () => void): () => void {
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') close();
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
