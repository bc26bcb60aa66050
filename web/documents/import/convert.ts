// Turning one chosen file into Markdown, by its extension. Each Office format's library is
// fetched on its first use; every archive is opened under the unpacking budget first.

import { decodeImportedText } from './decodeText';
import { checkUnpackedSize, openZip, unpackBudget, unpackText } from './boundedZip';
import { ImportError } from './importError';
import { IMPORT_LIMITS } from './limits';
import { presentationMarkdown, slidePaths, slideRuns, type SlideLabels } from './slides';
import { workbookMarkdown, type Sheet, type SheetLabels } from './sheetTable';
import { cellBudget, relationshipTargets, sharedStrings, sheetRows, workbookSheets } from './workbookXml';

/** What the import needs of a chosen file (a File is one). */
export interface ImportSource {
  readonly name: string;
  readonly size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export type ConversionLabels = SlideLabels & SheetLabels;

async function bytesOf(file: ImportSource): Promise<ArrayBuffer> {
  if (file.size > IMPORT_LIMITS.fileBytes) throw new ImportError('importFileTooLarge');
  try {
    return await file.arrayBuffer();
  } catch (error) {
    throw new ImportError('importReadFailed', error);
  }
}

async function docxText(bytes: ArrayBuffer): Promise<string> {
  await checkUnpackedSize(await openZip(bytes));
  const mammoth = await import('mammoth');
  // The library's browser build reads `arrayBuffer`, its Node build (the unit suite) `buffer`.
  const input = { arrayBuffer: bytes, buffer: bytes } as { arrayBuffer: ArrayBuffer };
  const { value } = await mammoth.extractRawText(input);
  const text = value.trim();
  if (!text) throw new ImportError('importEmptyDocx');
  return text;
}

async function pptxText(bytes: ArrayBuffer, title: string, labels: SlideLabels): Promise<string> {
  const zip = await openZip(bytes);
  const paths = slidePaths(Object.keys(zip.files));
  if (paths.length === 0) throw new ImportError('importNoSlides');
  const budget = unpackBudget();
  const slides: string[][] = [];
  for (const path of paths) slides.push(slideRuns(await unpackText(zip.files[path], budget)));
  return presentationMarkdown(title, slides, labels);
}

async function xlsxText(bytes: ArrayBuffer, title: string, labels: SheetLabels): Promise<string> {
  const zip = await openZip(bytes);
  const budget = unpackBudget();
  const read = async (path: string) => (zip.files[path] ? unpackText(zip.files[path], budget) : '');
  const references = workbookSheets(await read('xl/workbook.xml'));
  const targets = relationshipTargets(await read('xl/_rels/workbook.xml.rels'), 'xl');
  const shared = sharedStrings(await read('xl/sharedStrings.xml'));
  const cells = cellBudget();
  const sheets: Sheet[] = [];
  for (const { name, relationId } of references) {
    const path = targets.get(relationId);
    if (!path || !zip.files[path]) continue;
    sheets.push({ name, rows: sheetRows(await read(path), shared, cells) });
  }
  if (sheets.length === 0) throw new ImportError('importNoSheets');
  return workbookMarkdown(title, sheets, labels);
}

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

/** The Markdown of `file`; `title` heads the presentations' and workbooks' text. */
export async function convertFile(file: ImportSource, title: string, labels: ConversionLabels): Promise<string> {
  switch (extensionOf(file.name)) {
    case 'md':
    case 'markdown':
    case 'txt':
      return decodeImportedText(new Uint8Array(await bytesOf(file)));
    case 'docx':
      return docxText(await bytesOf(file));
    case 'doc':
      throw new ImportError('importLegacyDoc');
    case 'pptx':
      return pptxText(await bytesOf(file), title, labels);
    case 'ppt':
      throw new ImportError('importLegacyPpt');
    case 'xlsx':
      return xlsxText(await bytesOf(file), title, labels);
    case 'xls':
      throw new ImportError('importLegacyXls');
    default:
      throw new ImportError('importUnsupported');
  }
}
