// Reading the parts of an .xlsx workbook (the sheet list, the shared strings, the cells) from
// their XML. Everything is kept in arrays and Maps: names and values from the file never become
// object keys. A workbook whose used area passes the cell limit is refused before any table is
// built, so a sheet of a million cells ends in a message, not in a frozen page.

import { ImportError } from './importError';
import { IMPORT_LIMITS } from './limits';
import { scanXml } from './xmlScan';

export interface SheetReference {
  name: string;
  relationId: string;
}

/** The sheets in workbook order. */
export function workbookSheets(xml: string): SheetReference[] {
  const sheets: SheetReference[] = [];
  for (const token of scanXml(xml)) {
    if (token.kind !== 'open' || token.name !== 'sheet') continue;
    const relationId = token.attributes.get('r:id');
    if (relationId) sheets.push({ name: token.attributes.get('name') ?? '', relationId });
  }
  return sheets;
}

/** Relationship id → archive path, for targets given relative to `baseFolder` or from the root. */
export function relationshipTargets(xml: string, baseFolder: string): Map<string, string> {
  const targets = new Map<string, string>();
  for (const token of scanXml(xml)) {
    if (token.kind !== 'open' || token.name !== 'Relationship') continue;
    const id = token.attributes.get('Id');
    const target = token.attributes.get('Target');
    if (!id || !target) continue;
    targets.set(id, target.startsWith('/') ? target.slice(1) : `${baseFolder}/${target}`);
  }
  return targets;
}

/** The shared string table: each item's text runs joined, phonetic guides left out. */
export function sharedStrings(xml: string): string[] {
  const strings: string[] = [];
  let item: string[] | null = null;
  let inText = false;
  let phoneticDepth = 0;
  for (const token of scanXml(xml)) {
    if (token.kind === 'open') {
      if (token.name === 'si') item = token.selfClosing ? (strings.push(''), null) : [];
      else if (token.name === 'rPh' && !token.selfClosing) phoneticDepth += 1;
      else if (token.name === 't' && !token.selfClosing) inText = true;
    } else if (token.kind === 'close') {
      if (token.name === 'si' && item) {
        strings.push(item.join(''));
        item = null;
      } else if (token.name === 'rPh') phoneticDepth = Math.max(0, phoneticDepth - 1);
      else if (token.name === 't') inText = false;
    } else if (item && inText && phoneticDepth === 0) item.push(token.text);
  }
  return strings;
}

const MAX_ROW = 1_048_576;
const MAX_COLUMN = 16_384;

/** "BC12" → column 55 (1-based); 0 when the reference is not a cell address. */
function columnOf(reference: string): number {
  let column = 0;
  for (const character of reference) {
    const code = character.charCodeAt(0);
    if (code < 65 || code > 90) break;
    column = column * 26 + (code - 64);
    if (column > MAX_COLUMN) return 0;
  }
  return column;
}

function cellValue(type: string, raw: string, inline: string, shared: readonly string[]): string {
  switch (type) {
    case 's':
      return shared[Number(raw)] ?? '';
    case 'inlineStr':
      return inline;
    case 'b':
      return raw === '1' ? 'TRUE' : raw === '0' ? 'FALSE' : raw;
    default:
      return raw;
  }
}

interface CellSink {
  add(row: number, column: number, value: string): void;
}

function collectCells(xml: string, shared: readonly string[], sink: CellSink): void {
  let row = 0;
  let column = 0;
  let type = '';
  let inCell = false;
  let collecting: 'value' | 'inline' | null = null;
  let raw: string[] = [];
  let inline: string[] = [];
  for (const token of scanXml(xml)) {
    if (token.kind === 'open') {
      if (token.name === 'row') {
        row = Number(token.attributes.get('r')) || row + 1;
        column = 0;
      } else if (token.name === 'c') {
        const reference = token.attributes.get('r');
        column = reference ? columnOf(reference) : column + 1;
        if (token.selfClosing) continue;
        type = token.attributes.get('t') ?? '';
        inCell = true;
        raw = [];
        inline = [];
      } else if (inCell && !token.selfClosing && token.name === 'v') collecting = 'value';
      else if (inCell && !token.selfClosing && token.name === 't') collecting = 'inline';
    } else if (token.kind === 'close') {
      if (token.name === 'c' && inCell) {
        inCell = false;
        const value = cellValue(type, raw.join(''), inline.join(''), shared);
        if (value !== '' && row >= 1 && row <= MAX_ROW && column >= 1) sink.add(row, column, value);
      } else if (token.name === 'v' || token.name === 't') collecting = null;
    } else if (collecting === 'value') raw.push(token.text);
    else if (collecting === 'inline') inline.push(token.text);
  }
}

/**
 * One sheet's rows as arrays of cell texts, from its first used row and column on; blank cells
 * inside the used area are empty strings. `cellBudget` is shared by the workbook's sheets.
 */
export function sheetRows(xml: string, shared: readonly string[], cellBudget: { remaining: number }): string[][] {
  const cells = new Map<number, Map<number, string>>();
  let top = Infinity;
  let bottom = 0;
  let left = Infinity;
  let right = 0;
  let count = 0;
  collectCells(xml, shared, {
    add(row, column, value) {
      count += 1;
      if (count > cellBudget.remaining) throw new ImportError('importTooManyCells');
      let line = cells.get(row);
      if (!line) cells.set(row, (line = new Map()));
      line.set(column, value);
      top = Math.min(top, row);
      bottom = Math.max(bottom, row);
      left = Math.min(left, column);
      right = Math.max(right, column);
    },
  });
  if (count === 0) return [];
  const area = (bottom - top + 1) * (right - left + 1);
  if (area > cellBudget.remaining) throw new ImportError('importTooManyCells');
  cellBudget.remaining -= area;
  const rows: string[][] = [];
  for (let row = top; row <= bottom; row += 1) {
    const line = cells.get(row);
    const last = line ? Math.max(...line.keys()) : left - 1;
    const values: string[] = [];
    for (let column = left; column <= last; column += 1) values.push(line?.get(column) ?? '');
    rows.push(values);
  }
  return rows;
}

export function cellBudget(cells: number = IMPORT_LIMITS.cells): { remaining: number } {
  return { remaining: cells };
}
