// Password strength on zxcvbn's scale (0 to 4). Until zxcvbn has loaded, a simple count stands in.

import type { DictionaryKey } from '../../shell/i18n';

export type StrengthScore = 0 | 1 | 2 | 3 | 4;

export const STRENGTH_LABELS: readonly DictionaryKey[] = [
  'passwordStrengthVeryWeak',
  'passwordStrengthWeak',
  'passwordStrengthFair',
  'passwordStrengthStrong',
  'passwordStrengthVeryStrong',
];

/** One point each for length ≥ 8, length ≥ 12, mixed case, a digit and a symbol; at most 4. */
export function fallbackStrengthScore(password: string): StrengthScore {
  const points = [
    password.length >= 8,
    password.length >= 12,
    /\p{Ll}/u.test(password) && /\p{Lu}/u.test(password),
    /\p{Nd}/u.test(password),
    /[^\p{L}\p{Nd}]/u.test(password),
  ].filter(Boolean).length;
  return Math.min(points, 4) as StrengthScore;
}
