import { describe, expect, it } from 'vitest';
import { countUnlockClick, isUnlockingClick, type ClickCount } from './dialog/uncertaintyUnlock';
import { resolveInterfaceMode } from './interfaceMode';

describe('interface style', () => {
  it.each([
    ['mobile', false, 'mobile'],
    ['desktop', true, 'desktop'],
    ['auto', true, 'mobile'],
    ['auto', false, 'desktop'],
    [undefined, true, 'mobile'],
    ['tablet', false, 'desktop'],
  ])('%s on a mobile device %s → %s', (uiMode, deviceIsMobile, expected) => {
    expect(resolveInterfaceMode(uiMode, deviceIsMobile)).toBe(expected);
  });
});

describe('uncertainty unlock gesture', () => {
  const clicks = (times: number[]) => {
    let state: ClickCount = { count: 0, lastClickAt: -Infinity };
    return times.map((at) => {
      state = countUnlockClick(state, at);
      return isUnlockingClick(state) ? 'unlock' : state.count;
    });
  };

  it('unlocks on the fifth click when no pause exceeds 1.5 s', () => {
    expect(clicks([0, 1000, 2500, 3900, 5400])).toEqual([1, 2, 3, 4, 'unlock']);
  });

  it('starts counting again after a longer pause', () => {
    expect(clicks([0, 100, 200, 300, 1801, 1900])).toEqual([1, 2, 3, 4, 1, 2]);
  });
});
