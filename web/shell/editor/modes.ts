// The three editing modes by the component's names, and the one stored choice among them.

import type { DictionaryKey } from '../i18n/texts';
import { label } from '../i18n/lookup';
import { EDITOR_MODES, type EditorMode } from '../settings/record';
import { readStored, writeStored } from '../storage';
import { STORAGE_KEYS } from '../storageKeys';

const EDITOR_MODE_STORAGE_KEY = STORAGE_KEYS.editorMode;

const MODE_LABEL_KEYS: Record<EditorMode, DictionaryKey> = {
  wysiwyg: 'wysiwyg',
  ir: 'instantRender',
  sv: 'splitPreview',
};

export function isEditorMode(value: unknown): value is EditorMode {
  return (EDITOR_MODES as readonly unknown[]).includes(value);
}

/** The stored mode; nothing stored, or something unknown, means wysiwyg. */
export function storedEditorMode(): EditorMode {
  const stored = readStored(EDITOR_MODE_STORAGE_KEY);
  return isEditorMode(stored) ? stored : 'wysiwyg';
}

export function storeEditorMode(mode: EditorMode): void {
  writeStored(EDITOR_MODE_STORAGE_KEY, mode);
}

/** The mode's display name in the page's language. */
export function modeLabel(mode: EditorMode): string {
  return label(MODE_LABEL_KEYS[mode]);
}
