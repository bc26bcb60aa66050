// Leaving the page fires several events in a row (blur, visibility hidden, pagehide,
// beforeunload); one save serves all of them. The throttle is a value so it can be tested
// without timers.

export const LEAVE_SAVE_INTERVAL_MS = 1200;

export interface LeaveState {
  running: boolean;
  lastSaveAt: number;
}

export const IDLE_LEAVE_STATE: LeaveState = { running: false, lastSaveAt: 0 };

/** Whether a leave event at `now` starts a save: not while one runs, nor within the interval. */
export function mayStartLeaveSave(state: LeaveState, now: number): boolean {
  return !state.running && now - state.lastSaveAt >= LEAVE_SAVE_INTERVAL_MS;
}

export function startedLeaveSave(now: number): LeaveState {
  return { running: true, lastSaveAt: now };
}

export function finishedLeaveSave(state: LeaveState): LeaveState {
  return { ...state, running: false };
}
