// Interface texts of the file tree in the current language, with {placeholders} filled in.

import { label } from '../../shell/i18n/lookup';
import type { DictionaryKey } from '../../shell/i18n/texts';

export function treeText(key: DictionaryKey, values: Record<string, string> = {}): string {
  let result = label(key);
  for (const [name, value] of Object.entries(values)) result = result.split(`{${name}}`).join(value);
  return result;
}
