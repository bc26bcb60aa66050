// The account rules tested before registering, and the live hint each field shows. Values are
// trimmed by the caller first.

import type { DictionaryKey } from '../../shell/i18n';

const USERNAME_PATTERN = /^[A-Za-z0-9]{3,20}$/;
const PASSWORD_MIN = 6;
const PASSWORD_MAX = 30;

export function isValidUsername(username: string): boolean {
  return USERNAME_PATTERN.test(username);
}

export function isValidPassword(password: string): boolean {
  return password.length >= PASSWORD_MIN && password.length <= PASSWORD_MAX;
}

export type HintState = 'plain' | 'success' | 'error';

export interface FieldHint {
  key: DictionaryKey;
  state: HintState;
}

const HINTS = {
  username: { rule: 'usernameRequirements', broken: 'usernameInvalid', valid: isValidUsername },
  password: { rule: 'passwordRequirements', broken: 'passwordInvalid', valid: isValidPassword },
} as const;

/** Empty: the rule as a plain hint; valid: the rule marked success; invalid: the error text. */
export function fieldHint(field: keyof typeof HINTS, value: string): FieldHint {
  const hint = HINTS[field];
  if (!value) return { key: hint.rule, state: 'plain' };
  return hint.valid(value) ? { key: hint.rule, state: 'success' } : { key: hint.broken, state: 'error' };
}
