// The hidden unlock of the uncertainty button: five quick clicks on the heading of the
// bottom-toolbar section of the settings dialog.

import { byId } from '../../dom';
import { text } from '../../i18n/lookup';
import { refreshToolbarButtonSettings } from '../../menus/toolbarButtonSettings';
import { showMessage } from '../../messages';
import { isUncertaintyUnlocked, unlockUncertainty } from '../uncertaintyFlag';

const CLICKS_TO_UNLOCK = 5;
const MAX_PAUSE_MS = 1500;

export interface ClickCount {
  count: number;
  lastClickAt: number;
}

/** Counts a click; a pause over 1.5 s starts the count again at 1. */
export function countUnlockClick(previous: ClickCount, now: number): ClickCount {
  const count = now - previous.lastClickAt > MAX_PAUSE_MS ? 1 : previous.count + 1;
  return { count, lastClickAt: now };
}

export function isUnlockingClick(state: ClickCount): boolean {
  return state.count >= CLICKS_TO_UNLOCK;
}

let bound = false;

export function bindUncertaintyUnlock(): void {
  const heading = byId('toolbarButtonsDetails')?.querySelector('summary');
  if (!heading || bound) return;
  bound = true;
  let state: ClickCount = { count: 0, lastClickAt: -Infinity };
  heading.addEventListener('click', () => {
    if (isUncertaintyUnlocked()) return;
    state = countUnlockClick(state, Date.now());
    if (!isUnlockingClick(state)) return;
    state = { count: 0, lastClickAt: -Infinity };
    unlockUncertainty();
    refreshToolbarButtonSettings();
    showMessage(text('uncertaintyEasterEggUnlocked', '彩蛋已解锁：不确定度计算器'), 'success');
  });
}
