// Whether the hidden uncertainty button was unlocked on this device.

import { readStored, writeStored } from '../storage';
import { STORAGE_KEYS } from '../storageKeys';

let unlocked: boolean | null = null;

/** Whether the uncertainty button may be offered in the bottom toolbar. */
export function isUncertaintyUnlocked(): boolean {
  unlocked ??= readStored(STORAGE_KEYS.uncertaintyUnlocked) === 'true';
  return unlocked;
}

export function unlockUncertainty(): void {
  unlocked = true;
  writeStored(STORAGE_KEYS.uncertaintyUnlocked, 'true');
}
