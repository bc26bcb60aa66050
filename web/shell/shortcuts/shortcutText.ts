// Shortcut text: zero to three modifiers in the order Ctrl, Alt, Shift, then one key name,
// joined by "+" ("Ctrl+Shift+Z"). The empty text means no shortcut. "Ctrl" stands for Control
// and for Command/Meta alike, so one setting serves every keyboard.

const KEY_ALIASES: Record<string, string> = {
  space: 'Space',
  spacebar: 'Space',
  tab: 'Tab',
  enter: 'Enter',
  return: 'Enter',
  esc: 'Escape',
  escape: 'Escape',
  up: 'ArrowUp',
  down: 'ArrowDown',
  left: 'ArrowLeft',
  right: 'ArrowRight',
  arrowup: 'ArrowUp',
  arrowdown: 'ArrowDown',
  arrowleft: 'ArrowLeft',
  arrowright: 'ArrowRight',
  delete: 'Delete',
  del: 'Delete',
  backspace: 'Backspace',
  comma: ',',
  period: '.',
  dot: '.',
};

const SELF_NAMED = new Set(['/', '\\', '-', '_', ',', '.']);

const CTRL_NAMES = new Set(['ctrl', 'control', 'cmdorctrl', 'cmd', 'command', 'meta', 'super', 'win', 'windows']);
const ALT_NAMES = new Set(['alt', 'option']);

/** Key names of events that are no key of their own (modifiers, composition, dead keys). */
const NO_SHORTCUT_KEYS = new Set(['dead', 'process', 'unidentified', 'control', 'shift', 'alt', 'meta']);

/** One key name in its written form: "esc" → "Escape", "f5" → "F5", "k" → "K", "pageup" → "Pageup". */
export function normalizeKeyName(name: string): string {
  const trimmed = name.trim();
  const lower = trimmed.toLowerCase();
  if (lower in KEY_ALIASES) return KEY_ALIASES[lower]!;
  if (SELF_NAMED.has(trimmed)) return trimmed;
  if (/^f\d{1,2}$/i.test(trimmed) || [...trimmed].length === 1) return trimmed.toUpperCase();
  return trimmed.charAt(0).toUpperCase() + trimmed.slice(1).toLowerCase();
}

interface Combination {
  ctrl: boolean;
  alt: boolean;
  shift: boolean;
  key: string;
}

function format({ ctrl, alt, shift, key }: Combination): string {
  return [ctrl && 'Ctrl', alt && 'Alt', shift && 'Shift', key].filter(Boolean).join('+');
}

/** The shortcut text of what a user typed, or "" when it is no valid shortcut. */
export function normalizeShortcut(value: unknown): string {
  if (typeof value !== 'string') return '';
  const parts = value
    .split('+')
    .map((part) => part.trim())
    .filter(Boolean);
  const combination: Combination = { ctrl: false, alt: false, shift: false, key: '' };
  for (const part of parts) {
    const lower = part.toLowerCase();
    if (CTRL_NAMES.has(lower)) combination.ctrl = true;
    else if (ALT_NAMES.has(lower)) combination.alt = true;
    else if (lower === 'shift') combination.shift = true;
    else if (combination.key) return '';
    else combination.key = normalizeKeyName(part);
  }
  return combination.key ? format(combination) : '';
}

/** The parts of a key event a shortcut depends on. */
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

/** The shortcut text of a key press, or "" for a press that is no shortcut (a lone modifier). */
export function shortcutOfKeyPress(press: KeyPress): string {
  const name = press.key ?? '';
  if (!name || NO_SHORTCUT_KEYS.has(name.toLowerCase())) return '';
  const key = name === ' ' ? 'Space' : normalizeKeyName(name);
  if (!key) return '';
  return format({ ctrl: press.ctrlKey || press.metaKey, alt: press.altKey, shift: press.shiftKey, key });
}
