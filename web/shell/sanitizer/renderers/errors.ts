// Several renderers report a failure by putting the error's text into the page as markup
// (`innerHTML = error.message`), and their messages quote the document: an invalid formula,
// diagram or graph echoes the very text that was written. The errors they see are replaced by
// one whose text is escaped, so the message shows as the text it is.

import { errorMessage } from '../../errors';
import { escapeHtml } from '../../messages/strings';

/** The same failure with its name and message escaped for a renderer that shows it as markup. */
export function textOnlyError(error: unknown): Error {
  const shown = new Error(escapeHtml(errorMessage(error)));
  shown.name = escapeHtml(error instanceof Error ? error.name : 'Error');
  return shown;
}

/** Runs `operation`; what it throws comes out as a text-only error. */
export function withTextOnlyErrors<T>(operation: () => T): T {
  try {
    return operation();
  } catch (error) {
    throw textOnlyError(error);
  }
}
