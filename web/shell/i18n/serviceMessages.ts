// The service answers in English. The messages of it that reach a user are translated where they
// are shown, through the texts table; a message this table does not know is shown as it came,
// so nothing the service says is ever hidden.

import { fillPlaceholders } from './i18n';
import { label } from './lookup';
import type { DictionaryKey } from './texts';

const EXACT = new Map<string, DictionaryKey>([
  ['Invalid username or password', 'serviceBadCredentials'],
  ['User already exists', 'serviceUserExists'],
  ['Invalid username format: use 3 to 20 letters (a-z, A-Z) and digits', 'serviceUsernameFormat'],
  ['Invalid password length: use 6 to 30 characters', 'servicePasswordLength'],
  ['Current password is incorrect', 'serviceCurrentPasswordWrong'],
  ['Token is invalid or expired, please log in again', 'serviceTokenExpired'],
  ['Token is missing, please log in', 'serviceTokenMissing'],
  ['Storage failure, please try again later', 'serviceStorageFailure'],
  ['Internal server error', 'serviceInternalError'],
  ['File not found on the server', 'serviceFileNotFound'],
  ['The document changed on the service', 'serviceDocumentChanged'],
]);

/** Messages with a number in them: the number is kept as {seconds}. */
const PATTERNS: readonly [RegExp, DictionaryKey][] = [
  [/^Too many failed logins for this account, please wait (\d+) seconds and try again$/, 'serviceLoginsThrottled'],
  [/^Too many requests, please wait (\d+) seconds and try again$/, 'serviceRequestsThrottled'],
];

/** `message` in the interface language when it is one the service is known to send. */
export function translateServiceMessage(message: string, lookup: (key: DictionaryKey) => string): string {
  const exact = EXACT.get(message.trim());
  if (exact) return lookup(exact);
  for (const [pattern, key] of PATTERNS) {
    const match = pattern.exec(message.trim());
    if (match) return fillPlaceholders(lookup(key), { seconds: match[1]! });
  }
  return message;
}

/** The same in the current interface language. */
export function serviceMessageText(message: string): string {
  return translateServiceMessage(message, label);
}
