// Whether the page runs in the desktop program, decided once from the script interface the
// program injects before any page script runs. Kept in module scope: a document's named
// elements can replace window globals, never this.

import { shellInvoke } from './shellInterface';

const inDesktopProgram = typeof window !== 'undefined' && shellInvoke() !== null;

export function isDesktopProgram(): boolean {
  return inDesktopProgram;
}
