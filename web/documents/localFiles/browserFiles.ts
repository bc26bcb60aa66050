// The browser's ways to a file on disk: the file-open picker where the browser offers it (a
// handle the page can write back through), else a plain file input (read only), and a download
// as the way back when writing is not possible.

import { label } from '../../shell/i18n/lookup';

interface PickerOptions {
  multiple: boolean;
  types: { description: string; accept: Record<string, string[]> }[];
}
type PickerHost = { showOpenFilePicker?: (options: PickerOptions) => Promise<FileSystemFileHandle[]> };

const MARKDOWN_TYPES: PickerOptions = {
  multiple: false,
  types: [{ description: 'Markdown', accept: { 'text/markdown': ['.md', '.markdown'], 'text/plain': ['.txt'] } }],
};

/** How long after the window regains focus a file input still waits for its file. */
const FILE_INPUT_GRACE_MS = 500;

function openFilePicker(): PickerHost['showOpenFilePicker'] {
  const picker = (globalThis as PickerHost).showOpenFilePicker;
  return typeof picker === 'function' ? picker.bind(globalThis) : undefined;
}

export function hasFilePicker(): boolean {
  return openFilePicker() !== undefined;
}

export function isCancel(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'AbortError';
}

/** The picked file's handle; null when the user cancels or the browser has no picker. */
export async function pickFileHandle(): Promise<FileSystemFileHandle | null> {
  const picker = openFilePicker();
  if (!picker) return null;
  try {
    const [handle] = await picker(MARKDOWN_TYPES);
    return handle ?? null;
  } catch (error) {
    if (isCancel(error)) return null;
    throw error;
  }
}

/** The file chosen in a hidden file input, or null when the chooser closes without one. */
export function pickWithFileInput(): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.md,.markdown,.txt,text/markdown,text/plain';
    input.hidden = true;
    let settled = false;
    const settle = (file: File | null) => {
      if (settled) return;
      settled = true;
      window.removeEventListener('focus', onFocus);
      input.remove();
      resolve(file);
    };
    // Browsers without the cancel event tell a dismissed chooser only by the focus coming back.
    const onFocus = () => setTimeout(() => settle(input.files?.[0] ?? null), FILE_INPUT_GRACE_MS);
    input.addEventListener('change', () => settle(input.files?.[0] ?? null));
    input.addEventListener('cancel', () => settle(null));
    window.addEventListener('focus', onFocus);
    document.body.append(input);
    input.click();
  });
}

/** The name a browser-opened document keeps as its path: the page never learns the real one. */
export function pseudoPath(name: string): string {
  return `browser://${encodeURIComponent(name)}`;
}

/** Offers `text` as a download named `name`. */
export function downloadMarkdownFile(name: string, text: string): void {
  const address = URL.createObjectURL(new Blob([text], { type: 'text/markdown;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = address;
  link.download = name || label('localFileDownloadName');
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(address);
}
