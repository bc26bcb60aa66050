// The copy button the component puts before every code block. The component gives it inline
// handlers, which the page's policy does not run (and the DOM guard removes); the same behaviour
// is attached here once, to the editor's mount, for every button it will ever hold.

const COPY_BUTTON = '.vditor-copy > span';

// The component's own texts: its language is always English.
const COPY = 'Copy';
const COPIED = 'Copied';

function buttonOf(event: Event): HTMLElement | null {
  return event.target instanceof Element ? event.target.closest<HTMLElement>(COPY_BUTTON) : null;
}

function resetLabel(event: Event): void {
  buttonOf(event)?.setAttribute('aria-label', COPY);
}

function copyCode(event: Event): void {
  const button = buttonOf(event);
  const code = button?.previousElementSibling;
  if (!button || !(code instanceof HTMLTextAreaElement)) return;
  // The editing surface under the button must not take the click as a caret move.
  event.stopPropagation();
  code.select();
  document.execCommand('copy');
  button.setAttribute('aria-label', COPIED);
  code.blur();
}

/** Makes the copy buttons under `root` work; answers the way to stop. Listens before the surfaces do. */
export function handleCopyButtons(root: Element): () => void {
  root.addEventListener('mouseover', resetLabel, true);
  root.addEventListener('click', copyCode, true);
  return () => {
    root.removeEventListener('mouseover', resetLabel, true);
    root.removeEventListener('click', copyCode, true);
  };
}
