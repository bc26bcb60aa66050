// A conversion that cannot go on, with the reason the user reads after the file's name.

import { label } from '../../shell/i18n/lookup';
import { fillPlaceholders } from '../../shell/i18n/i18n';
import type { DictionaryKey } from '../../shell/i18n/texts';
import { IMPORT_LIMITS } from './limits';

export type ImportFailure = Extract<
  DictionaryKey,
  | 'importReadFailed'
  | 'importEmptyDocx'
  | 'importLegacyDoc'
  | 'importLegacyPpt'
  | 'importLegacyXls'
  | 'importNoSlides'
  | 'importNoSheets'
  | 'importUnsupported'
  | 'importNotZip'
  | 'importTooLarge'
  | 'importFileTooLarge'
  | 'importTooManyCells'
>;

const MEGABYTE = 1024 * 1024;

const LIMIT_OF: Partial<Record<ImportFailure, string>> = {
  importTooLarge: `${IMPORT_LIMITS.unpackedBytes / MEGABYTE} MB`,
  importFileTooLarge: `${IMPORT_LIMITS.fileBytes / MEGABYTE} MB`,
  importTooManyCells: String(IMPORT_LIMITS.cells),
};

export class ImportError extends Error {
  constructor(
    readonly reason: ImportFailure,
    cause?: unknown,
  ) {
    super(reason, { cause });
    this.name = 'ImportError';
  }

  /** The reason in the page's language. */
  localized(): string {
    return fillPlaceholders(label(this.reason), { limit: LIMIT_OF[this.reason] ?? '' });
  }
}
