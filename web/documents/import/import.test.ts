import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { checkUnpackedSize, openZip, unpackBudget } from './boundedZip';
import { convertFile, type ConversionLabels, type ImportSource } from './convert';
import { decodeImportedText } from './decodeText';
import { ImportError } from './importError';
import { importedBaseName, uniqueImportPath } from './importNames';
import { sheetTable } from './sheetTable';
import { cellBudget, sheetRows } from './workbookXml';

const LABELS: ConversionLabels = {
  heading: (number) => `Slide ${number}`,
  empty: '(No text content)',
  column: (number) => `Column ${number}`,
  emptySheet: '(Empty sheet)',
};

function source(name: string, bytes: Uint8Array | string): ImportSource {
  const data = typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes;
  return {
    name,
    size: data.length,
    arrayBuffer: async () => data.slice().buffer,
  };
}

async function zipOf(entries: Record<string, string | Uint8Array>): Promise<Uint8Array> {
  const zip = new JSZip();
  for (const [path, content] of Object.entries(entries)) zip.file(path, content);
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE' });
}

async function failureOf(promise: Promise<unknown>): Promise<string> {
  const error = await promise.then(
    () => null,
    (reason: unknown) => reason,
  );
  expect(error).toBeInstanceOf(ImportError);
  return (error as ImportError).reason;
}

const slide = (...runs: string[]) =>
  `<p:sld xmlns:a="a" xmlns:p="p"><p:cSld><p:spTree>${runs
    .map((run) => `<a:p><a:r><a:rPr lang="en"/><a:t>${run}</a:t></a:r></a:p>`)
    .join('')}</p:spTree></p:cSld></p:sld>`;

function workbook(sheets: { name: string; xml: string }[], shared: string[] = []): Promise<Uint8Array> {
  const entries: Record<string, string> = {
    'xl/workbook.xml': `<workbook xmlns:r="r"><sheets>${sheets
      .map((sheet, index) => `<sheet name="${sheet.name}" sheetId="${index + 1}" r:id="rId${index + 1}"/>`)
      .join('')}</sheets></workbook>`,
    'xl/_rels/workbook.xml.rels': `<Relationships>${sheets
      .map((_, index) => `<Relationship Id="rId${index + 1}" Target="worksheets/sheet${index + 1}.xml"/>`)
      .join('')}</Relationships>`,
    'xl/sharedStrings.xml': `<sst>${shared.map((item) => `<si>${item}</si>`).join('')}</sst>`,
  };
  sheets.forEach((sheet, index) => (entries[`xl/worksheets/sheet${index + 1}.xml`] = sheet.xml));
  return zipOf(entries);
}

const sheetXml = (rows: string) => `<worksheet><sheetData>${rows}</sheetData></worksheet>`;

describe('text files', () => {
  it.each([
    ['plain UTF-8', [0x23, 0x20, 0xe4, 0xb8, 0xad], '# 中'],
    ['UTF-8 with a byte-order mark', [0xef, 0xbb, 0xbf, 0x61, 0x62], 'ab'],
    ['GBK, read as GB18030', [0xd6, 0xd0, 0xce, 0xc4, 0x0a], '中文\n'],
  ])('decodes %s', (_, bytes, expected) => {
    expect(decodeImportedText(new Uint8Array(bytes))).toBe(expected);
  });

  it('imports Markdown as its text, and refuses what it cannot read', async () => {
    expect(await convertFile(source('notes.MD', '# notes\n'), 'notes', LABELS)).toBe('# notes\n');
    expect(await failureOf(convertFile(source('a.doc', 'x'), 'a', LABELS))).toBe('importLegacyDoc');
    expect(await failureOf(convertFile(source('a.ppt', 'x'), 'a', LABELS))).toBe('importLegacyPpt');
    expect(await failureOf(convertFile(source('a.pdf', 'x'), 'a', LABELS))).toBe('importUnsupported');
    const unreadable: ImportSource = { name: 'a.md', size: 1, arrayBuffer: () => Promise.reject(new Error('gone')) };
    expect(await failureOf(convertFile(unreadable, 'a', LABELS))).toBe('importReadFailed');
    const huge: ImportSource = { name: 'a.md', size: 51 * 1024 * 1024, arrayBuffer: () => Promise.reject(new Error()) };
    expect(await failureOf(convertFile(huge, 'a', LABELS))).toBe('importFileTooLarge');
  });
});

describe('archives', () => {
  it.each(['a.docx', 'a.pptx', 'a.xlsx'])('%s that is not a zip is refused as damaged', async (name) => {
    expect(await failureOf(convertFile(source(name, 'PK but not really'), 'a', LABELS))).toBe('importNotZip');
  });

  it('stops unpacking once the budget is spent, whatever the archive declares', async () => {
    const zip = await openZip((await zipOf({ 'a.xml': new Uint8Array(5000), 'b.xml': 'small' })).buffer as ArrayBuffer);
    expect(await failureOf(checkUnpackedSize(zip, unpackBudget(4000)))).toBe('importTooLarge');
    await expect(checkUnpackedSize(zip, unpackBudget(6000))).resolves.toBeUndefined();
  });
});

describe('Word documents', () => {
  const docx = (body: string) =>
    zipOf({
      '[Content_Types].xml':
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
      '_rels/.rels':
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
      'word/document.xml': `<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>${body}</w:body></w:document>`,
    });

  it('takes the raw text, and skips an empty document', async () => {
    const text = await convertFile(
      source(
        'r.docx',
        await docx('<w:p><w:r><w:t>First &amp; one</w:t></w:r></w:p><w:p><w:r><w:t>Second</w:t></w:r></w:p>'),
      ),
      'r',
      LABELS,
    );
    expect(text).toBe('First & one\n\nSecond');
    expect(await failureOf(convertFile(source('e.docx', await docx('<w:p/>')), 'e', LABELS))).toBe('importEmptyDocx');
  });
});

describe('presentations', () => {
  it('writes one heading per slide in number order and one bullet per text run', async () => {
    const bytes = await zipOf({
      'ppt/slides/slide10.xml': slide('ten'),
      'ppt/slides/slide2.xml': slide('  Tom &amp; Jerry\n  say  &lt;hi&gt; &#39;x&#39; ', '   '),
      'ppt/slides/slide1.xml': slide(),
      'ppt/slides/_rels/slide1.xml.rels': slide('not a slide'),
      'ppt/notesSlides/notesSlide1.xml': slide('notes'),
    });
    expect(await convertFile(source('deck.pptx', bytes), 'deck', LABELS)).toBe(
      [
        '# deck',
        '',
        '## Slide 1',
        '- (No text content)',
        '',
        '## Slide 2',
        "- Tom & Jerry say <hi> 'x'",
        '',
        '## Slide 3',
        '- ten',
      ].join('\n'),
    );
  });

  it('refuses a presentation without slides', async () => {
    const bytes = await zipOf({ 'ppt/presentation.xml': '<p/>' });
    expect(await failureOf(convertFile(source('d.pptx', bytes), 'd', LABELS))).toBe('importNoSlides');
  });
});

describe('spreadsheets', () => {
  it('writes each sheet as a table under its name, with shared, inline, number and boolean cells', async () => {
    const bytes = await workbook(
      [
        {
          name: 'Data &amp; more',
          xml: sheetXml(
            '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="inlineStr"><is><t>Price</t></is></c></row>' +
              '<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="b"><v>1</v></c><c r="C2"><f>1+1</f><v>2.5</v></c></row>' +
              '<row r="4"><c r="A4" t="str"><v>a|b</v></c></row>',
          ),
        },
        { name: 'Blank', xml: sheetXml('<row r="1"><c r="A1"/></row>') },
        { name: 'Header', xml: sheetXml('<row r="2"><c r="B2" t="s"><v>2</v></c><c r="C2" t="s"><v>0</v></c></row>') },
      ],
      [
        '<t>Name</t>',
        '<r><t>line</t></r><r><t xml:space="preserve">\nbreak</t></r><rPh><t>ignored</t></rPh>',
        '<t>Only</t>',
      ],
    );
    expect(await convertFile(source('book.xlsx', bytes), 'book', LABELS)).toBe(
      [
        '# book',
        '',
        '## Data & more',
        '| Name | Column 2 | Price |',
        '| --- | --- | --- |',
        '| line break | TRUE | 2.5 |',
        '|  |  |  |',
        '| a\\|b |  |  |',
        '',
        '## Blank',
        '(Empty sheet)',
        '',
        '## Header',
        '| Only | Name |',
        '| --- | --- |',
        '|  |  |',
      ].join('\n'),
    );
  });

  it('refuses a workbook without sheets', async () => {
    const bytes = await workbook([]);
    expect(await failureOf(convertFile(source('b.xlsx', bytes), 'b', LABELS))).toBe('importNoSheets');
  });

  it('refuses a used area beyond the cell limit before building rows', () => {
    const corners = sheetXml(
      '<row r="1"><c r="A1"><v>1</v></c></row><row r="1000000"><c r="B1000000"><v>2</v></c></row>',
    );
    expect(() => sheetRows(corners, [], cellBudget())).toThrow(ImportError);
    const many = sheetXml(`<row r="1">${'<c><v>1</v></c>'.repeat(11)}</row>`);
    expect(() => sheetRows(many, [], cellBudget(10))).toThrow(ImportError);
    expect(sheetRows(many, [], cellBudget(11))).toEqual([Array(11).fill('1')]);
  });

  it('pads short rows to the widest and escapes cells that would break the table', () => {
    expect(sheetTable([[' a '], ['x', 'y|z', 'p\r\nq']], LABELS)).toBe(
      ['| a | Column 2 | Column 3 |', '| --- | --- | --- |', '| x | y\\|z | p q |'].join('\n'),
    );
  });
});

describe('names of imported documents', () => {
  it.each([
    ['notes.md', 'notes'],
    ['Report.DOCX', 'Report'],
    ['  spaced .txt', 'spaced'],
    ['a.b.xlsx', 'a.b'],
    ['photo.png', 'photo.png'],
    ['.md', ''],
    ['../../etc/passwd.md', '..-..-etc-passwd'],
  ])('%s gives %s', (file, expected) => {
    expect(importedBaseName(file, (path) => path.trim())).toBe(expected);
  });

  it('appends -2, -3 inside the folder against the library and the run so far', () => {
    const taken = [{ name: 'docs/notes' }, { name: 'notes-2' }];
    expect(uniqueImportPath(taken, 'notes', 'docs')).toBe('docs/notes-2');
    expect(uniqueImportPath([...taken, { name: 'docs/notes-2' }], 'notes', 'docs')).toBe('docs/notes-3');
    expect(uniqueImportPath(taken, 'notes', '')).toBe('notes');
  });
});
