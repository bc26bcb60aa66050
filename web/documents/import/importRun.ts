// One import: each chosen file converted in turn, named inside the chosen folder, and the
// converted ones added to the library together. A file that fails is reported and skipped; when
// none converts, the library is left as it was.

import { fillPlaceholders } from '../../shell/i18n/i18n';
import { label } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { errorMessage } from '../../shell/errors';
import type { FileEntry } from '../library/entries';
import { createEntryId } from '../library/ids';
import { enginePaths } from '../library/paths';
import { dispatch, libraryState } from '../library/store';
import { sendToServer } from '../sync/mirror';
import { missingParentFolders } from '../tree/create';
import { openFile } from '../tree/openFile';
import { convertFile, type ConversionLabels, type ImportSource } from './convert';
import { ImportError } from './importError';
import { importedBaseName, uniqueImportPath } from './importNames';

function conversionLabels(): ConversionLabels {
  return {
    heading: (number) => fillPlaceholders(label('importSlideHeading'), { number }),
    empty: label('importSlideEmpty'),
    column: (number) => fillPlaceholders(label('importColumn'), { number }),
    emptySheet: label('importEmptySheet'),
  };
}

function reasonOf(error: unknown): string {
  return error instanceof ImportError ? error.localized() : errorMessage(error) || label('importReadFailed');
}

function summary(imported: number, skipped: number): string {
  const done = fillPlaceholders(label(imported === 1 ? 'importSucceededOne' : 'importSucceeded'), { count: imported });
  return skipped > 0 ? done + fillPlaceholders(label('importSkipped'), { count: skipped }) : done;
}

/** Imports `files` into `folder` ("" is the top level). */
export async function runImport(files: readonly ImportSource[], folder: string): Promise<void> {
  if (files.length === 0) return;
  showMessage(fillPlaceholders(label('importRunning'), { count: files.length }), 'info');
  const paths = enginePaths();
  const labels = conversionLabels();
  const imported: FileEntry[] = [];
  let skipped = 0;
  for (const file of files) {
    const base = importedBaseName(file.name, paths.normalize) || label('importDefaultName');
    try {
      const content = await convertFile(file, base, labels);
      imported.push({
        id: createEntryId(),
        name: uniqueImportPath([...libraryState().files, ...imported], base, folder),
        type: 'file',
        content,
        lastModified: Date.now(),
        isSynced: false,
      });
    } catch (error) {
      console.error('Import failed:', file.name, error);
      skipped += 1;
      showMessage(fillPlaceholders(label('importFileFailed'), { name: file.name, reason: reasonOf(error) }), 'error');
    }
  }
  if (imported.length === 0) {
    showMessage(label('importNothing'), 'warning');
    return;
  }
  const folders = missingParentFolders(imported[0].name);
  dispatch({ type: 'add', entries: [...folders, ...imported] });
  sendToServer(...[...folders, ...imported].map((entry) => entry.id));
  await openFile(imported[0].id);
  showMessage(summary(imported.length, skipped), 'success');
}
