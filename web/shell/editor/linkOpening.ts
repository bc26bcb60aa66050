// Opening a document's link from the editor (a click in the rich editor, the instant-rendering
// mode or the split view's preview). The new window gets no way back to the editor's page: a
// page that can reach its opener can send the editor's tab to another address.

import { isAddressAllowed } from '../sanitizer/policy';

/**
 * Opens the link the component hands over: an anchor, or in the instant-rendering mode the
 * marker that holds the address as its text. Addresses the sanitizer would not keep on a link
 * are not opened.
 */
export function openDocumentLink(element: Element): void {
  const address = (element.getAttribute('href') ?? element.textContent ?? '').trim();
  if (!address || !isAddressAllowed('a', 'href', address)) return;
  window.open(address, '_blank', 'noopener,noreferrer');
}
