// The change summary shown before a restore, from the engine's positional comparison.

export interface VersionComparison {
  hasChanges?: boolean;
  added?: number;
  removed?: number;
  changed?: number;
}

export interface ChangeCounts {
  hasChanges: boolean;
  added: number;
  removed: number;
  changed: number;
}

/** The engine's positional comparison with missing counts read as 0. */
export function changeCounts(answer: VersionComparison | null | undefined): ChangeCounts {
  return {
    hasChanges: !!answer?.hasChanges,
    added: Number(answer?.added) || 0,
    removed: Number(answer?.removed) || 0,
    changed: Number(answer?.changed) || 0,
  };
}
