// The one way a script-built dialog opens and closes: it is shown above everything open, Escape
// and a click on its backdrop close only the topmost one, the focus moves into it and comes back
// afterwards, and its caller gets a promise of the answer instead of a callback into its own
// code. A dialog that must not be dismissed (a choice the page cannot default) says so.

export interface Dialog<T> {
  /** The overlay element: the page's own overlay for a fixed dialog, or a new layer. */
  readonly overlay: HTMLElement;
  /** Settles with the value the dialog was closed with. */
  readonly result: Promise<T>;
  close(value: T): void;
}

export interface DialogOptions<T> {
  /** The answer when the user dismisses the dialog (Escape, the backdrop, a close button). */
  dismissValue: T;
  /** False keeps the dialog open on Escape and backdrop clicks. */
  dismissible?: boolean;
  /** Each gesture on its own; both follow `dismissible` unless given. */
  escapeCloses?: boolean;
  backdropCloses?: boolean;
  /** Buttons that dismiss the dialog. */
  closeButtons?: readonly (HTMLElement | null | undefined)[];
  /** Where the focus goes when the dialog opens; the first control inside it by default. */
  focus?: HTMLElement | null;
  /**
   * False leaves the focus where it is, and so gives nothing back: a sheet whose choices act at
   * the editor's caret must not take the caret away.
   */
  takesFocus?: boolean;
  /**
   * Asked instead of closing when the user dismisses the dialog (a form that asks before it
   * drops what was typed); it closes the dialog itself when it wants to.
   */
  onDismiss?: () => void;
}

interface OpenDialog {
  overlay: HTMLElement;
  dismiss: () => void;
  escapeCloses: boolean;
}

const open: OpenDialog[] = [];

function onKeydown(event: KeyboardEvent): void {
  const top = open[open.length - 1];
  if (event.key !== 'Escape' || !top || event.isComposing) return;
  event.preventDefault();
  event.stopPropagation();
  if (top.escapeCloses) top.dismiss();
}

function firstControl(root: HTMLElement): HTMLElement | null {
  return root.querySelector<HTMLElement>(
    'input:not([type="hidden"]):not([disabled]), textarea, select, button:not([disabled]), [tabindex="0"]',
  );
}

/**
 * Shows `overlay` as a dialog. An element already in the page (the fixed overlays of
 * index.html) is shown with the class "show" and hidden again on close; any other is appended
 * to the page and removed on close.
 */
export function openDialog<T>(overlay: HTMLElement, options: DialogOptions<T>): Dialog<T> {
  const fixed = overlay.isConnected;
  const takesFocus = options.takesFocus !== false;
  const previousFocus = takesFocus && document.activeElement instanceof HTMLElement ? document.activeElement : null;
  let resolve!: (value: T) => void;
  const result = new Promise<T>((done) => (resolve = done));
  let closed = false;
  const listening = new AbortController();

  const dismissible = options.dismissible !== false;
  const backdropCloses = options.backdropCloses ?? dismissible;
  const entry: OpenDialog = {
    overlay,
    escapeCloses: options.escapeCloses ?? dismissible,
    dismiss: options.onDismiss ?? (() => close(options.dismissValue)),
  };
  function close(value: T): void {
    if (closed) return;
    closed = true;
    listening.abort();
    open.splice(open.indexOf(entry), 1);
    if (open.length === 0) document.removeEventListener('keydown', onKeydown, true);
    if (fixed) overlay.classList.remove('show');
    else overlay.remove();
    if (previousFocus?.isConnected) previousFocus.focus({ preventScroll: true });
    resolve(value);
  }

  const { signal } = listening;
  for (const button of options.closeButtons ?? []) button?.addEventListener('click', entry.dismiss, { signal });
  overlay.addEventListener(
    'click',
    (event) => {
      if (event.target === overlay && backdropCloses) entry.dismiss();
    },
    { signal },
  );
  if (open.length === 0) document.addEventListener('keydown', onKeydown, true);
  open.push(entry);
  if (fixed) overlay.classList.add('show');
  else document.body.append(overlay);
  if (takesFocus) (options.focus ?? firstControl(overlay))?.focus({ preventScroll: true });
  return { overlay, result, close };
}

/** Whether any dialog is open: shortcuts stay quiet while one is. */
export function isDialogOpen(): boolean {
  return open.length > 0;
}
