// Import in a real Chromium against the real service: the dialog, each format from files made
// here, files that must be refused (not a zip, a zip bomb, a legacy .doc), and names kept unique.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { docxFile, pptxFile, xlsxFile } from '../lib/officeFiles.mjs';
import { useServedPage } from './harness.mjs';
import { RECORD_MESSAGES_FROM_START, messages, startPage, storedRecords, waitForMessage } from './shellPage.mjs';

const suite = useServedPage();

const entry = (id, name, type = 'file', content = '') => ({
  id,
  name,
  type,
  content,
  lastModified: 1700000000000,
  isSynced: false,
});

async function libraryPage(language = 'en') {
  const files = [entry('f1', 'docs', 'folder'), entry('d1', 'docs/plan', 'file', '# plan\n')];
  const session = await startPage(suite.browser, suite.server.origin, {
    storage: { vditor_language: language, vditor_files: JSON.stringify(files) },
    initScript: RECORD_MESSAGES_FROM_START,
  });
  await session.page.waitForFunction(() => document.querySelector('#fileList .jstree-node'));
  return session;
}

/** Runs the import dialog: `folder` chosen, then `files` given to the file chooser. */
async function importInto(page, folder, files) {
  await page.evaluate(() => void window.importFiles());
  await page.waitForSelector('#importChooseBtn');
  await page.selectOption('#importTargetFolder', folder);
  const chooser = page.waitForEvent('filechooser');
  await page.click('#importChooseBtn');
  await (await chooser).setFiles(files);
}

const file = (name, content, mimeType = 'application/octet-stream') => ({
  name,
  mimeType,
  buffer: Buffer.isBuffer(content) ? content : Buffer.from(content),
});

/** The documents the device keeps, name → text, once there are `count` of them. */
async function storedDocuments(page, count) {
  for (;;) {
    const documents = (await storedRecords(page)).filter((record) => record.type === 'file');
    if (documents.length >= count) return Object.fromEntries(documents.map((record) => [record.name, record.content]));
    await page.waitForTimeout(100);
  }
}

describe('import', () => {
  test('the dialog lists the folders, preselects the open document’s and closes on cancel', async () => {
    const { context, page } = await libraryPage('en');
    await page.evaluate(() => window.openFile('d1'));
    await page.evaluate(() => void window.importFiles());
    await page.waitForSelector('#importChooseBtn');
    const dialog = await page.evaluate(() => ({
      text: document.querySelector('.import-dialog').innerText.split('\n').filter(Boolean),
      options: [...document.querySelectorAll('#importTargetFolder option')].map((o) => `${o.value}=${o.textContent}`),
      selected: document.getElementById('importTargetFolder').value,
    }));
    assert.deepEqual(dialog, {
      text: [
        'Import Files',
        'Supported: markdown, ppt, doc, xls',
        'Legacy .doc/.ppt may have limited compatibility.',
        'Save Path',
        'Root',
        'docs',
        'Cancel',
        'Choose Files',
      ],
      options: ['=Root', 'docs=docs'],
      selected: 'docs',
    });
    await page.click('#importCancelBtn');
    await page.waitForSelector('.import-dialog-overlay', { state: 'detached' });
    await context.close();
  });

  test('each format becomes a document in the chosen folder; bad files are skipped with their reason', async () => {
    const { context, page } = await libraryPage('en');
    // Unpacks to 210 MB of zeros from a few hundred kilobytes.
    const bomb = docxFile(['tiny'], { 'word/media/zeros.bin': Buffer.alloc(210 * 1024 * 1024) });
    await importInto(page, 'docs', [
      file('notes.md', '\ufeff# Notes\n\nsome *text*\n', 'text/markdown'),
      file('gbk.txt', Buffer.from([0xd6, 0xd0, 0xce, 0xc4])),
      file('Report.docx', docxFile(['Quarterly report', 'Sales went up & up.'])),
      file('deck.pptx', pptxFile([['Welcome', 'to  the   deck'], []])),
      file(
        'book.xlsx',
        xlsxFile([
          {
            name: 'Q1',
            rows: [
              ['Name', ''],
              ['a|b', 'line\nbreak'],
            ],
          },
        ]),
      ),
      file('old.doc', 'binary'),
      file('broken.docx', 'this is not a zip'),
      file('bomb.docx', bomb),
    ]);
    await waitForMessage(page, 'Successfully imported 5 files, skipped 3');
    assert.deepEqual(await storedDocuments(page, 6), {
      'docs/plan': '# plan\n',
      'docs/notes': '# Notes\n\nsome *text*\n',
      'docs/gbk': '中文',
      'docs/Report': 'Quarterly report\n\nSales went up & up.',
      'docs/deck': '# deck\n\n## Slide 1\n- Welcome\n- to the deck\n\n## Slide 2\n- (No text content)',
      'docs/book': '# book\n\n## Q1\n| Name | Column 2 |\n| --- | --- |\n| a\\|b | line break |',
    });
    const shown = await messages(page);
    for (const expected of [
      'info: Importing 8 files...',
      'error: Failed to import file old.doc: Legacy .doc is not supported, please convert to .docx first',
      'error: Failed to import file broken.docx: The file is damaged or not an Office document',
      'error: Failed to import file bomb.docx: The file unpacks to more than the import allows (200 MB)',
    ])
      assert.ok(shown.includes(expected), `${expected} in ${JSON.stringify(shown)}`);
    const open = await page.evaluate(() => window.files.find((item) => item.id === window.currentFileId).name);
    assert.equal(open, 'docs/notes');
    await context.close();
  });

  test('importing notes.md twice into docs makes docs/notes and docs/notes-2; nothing converted stores nothing', async () => {
    const { context, page } = await libraryPage('zh');
    for (const round of [1, 2]) {
      await importInto(page, 'docs', [file('notes.md', `# round ${round}\n`)]);
      await page.waitForFunction(
        (count) => window.files.filter((item) => item.name.startsWith('docs/notes')).length === count,
        round,
      );
    }
    await importInto(page, '', [file('slides.ppt', 'x')]);
    await waitForMessage(page, '没有导入任何文件');
    assert.deepEqual(await storedDocuments(page, 3), {
      'docs/plan': '# plan\n',
      'docs/notes': '# round 1\n',
      'docs/notes-2': '# round 2\n',
    });
    assert.ok((await messages(page)).includes('error: 导入文件失败 slides.ppt: 暂不支持旧版 .ppt，请先转换为 .pptx'));
    await context.close();
  });
});
