// A workbook as Markdown: a heading per sheet and the sheet as one table whose first row is the
// header. Cell text is escaped so that no cell can end its row or break the table.

export interface SheetLabels {
  column(number: number): string;
  emptySheet: string;
}

export interface Sheet {
  name: string;
  rows: readonly (readonly string[])[];
}

function cellText(cell: string): string {
  return cell.replace(/\|/g, '\\|').replace(/\r\n|[\r\n]/g, ' ');
}

function tableRow(cells: readonly string[]): string {
  return `| ${cells.join(' | ')} |`;
}

function padded(row: readonly string[], width: number): string[] {
  return Array.from({ length: width }, (_, index) => row[index] ?? '');
}

export function sheetTable(rows: readonly (readonly string[])[], labels: SheetLabels): string {
  if (rows.every((row) => row.every((cell) => cell === ''))) return labels.emptySheet;
  const width = rows.reduce((widest, row) => Math.max(widest, row.length), 0);
  const header = padded(rows[0], width).map((cell, index) => cellText(cell.trim()) || labels.column(index + 1));
  const body = rows.slice(1).map((row) => padded(row, width).map(cellText));
  if (body.length === 0) body.push(padded([], width));
  return [tableRow(header), tableRow(header.map(() => '---')), ...body.map(tableRow)].join('\n');
}

export function workbookMarkdown(title: string, sheets: readonly Sheet[], labels: SheetLabels): string {
  const lines = [`# ${title}`];
  for (const sheet of sheets) lines.push('', `## ${sheet.name}`, sheetTable(sheet.rows, labels));
  return lines.join('\n');
}
