// The formula chosen among the AI search's candidates. It outlives a redraw of the grid, and
// scripts read it as `window.selectedFormula`; closing the picker forgets it.

import type { AiFormulaItem } from './aiAnswer';

let selected: AiFormulaItem | null = null;

export function selectedFormula(): AiFormulaItem | null {
  return selected;
}

export function setSelectedFormula(item: AiFormulaItem | null): void {
  selected = item;
}
