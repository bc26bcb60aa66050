// The three id forms of library entries. Ids only need to be unique within one library, so the
// time of creation plus a short random tail is enough and keeps ids readable in stored data.

type Random = () => number;

function base36Tail(length: number, random: Random): string {
  let tail = '';
  for (let index = 0; index < length; index += 1) tail += Math.floor(random() * 36).toString(36);
  return tail;
}

/** Documents, folders and the order file made here: milliseconds followed by 9 base-36 characters. */
export function createEntryId(now: number = Date.now(), random: Random = Math.random): string {
  return `${now}${base36Tail(9, random)}`;
}

/** The welcome document: the time alone. */
export function createWelcomeId(now: number = Date.now()): string {
  return String(now);
}

/** Documents opened from disk: "local-", milliseconds, "-" and 6 base-36 characters. */
export function createExternalLocalId(now: number = Date.now(), random: Random = Math.random): string {
  return `local-${now}-${base36Tail(6, random)}`;
}
