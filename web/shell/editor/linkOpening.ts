// Opening a document's link from the editor (a click in the rich editor, the instant-rendering
// mode or the split view's preview). The new window gets no way back to the editor's page: a
// page that can reach its opener can send the editor's tab to another address.

import { isAddressAllowed } from '../sanitizer/policy';

const XLINK_NAMESPACE = 'http://www.w3.org/1999/xlink';

/**
 * Opens the link the component hands over: an anchor, or in the instant-rendering mode the
 * marker that holds the address as its text. Addresses the sanitizer would not keep on a link
 * are not opened.
 */
export function openDocumentLink(element: Element): void {
  const isLink = element.localName === 'a';
  const address = (
    (isLink
      ? (element.getAttribute('href') ?? element.getAttributeNS(XLINK_NAMESPACE, 'href'))
      : element.textContent) ?? ''
  ).trim();
  if (!address || !isAddressAllowed('a', 'href', address)) return;
  window.open(address, '_blank', 'noopener,noreferrer');
}

/**
 * Links drawn in diagrams (Mermaid's actor menus, Graphviz and flowchart nodes) are SVG links,
 * which the component leaves to the browser; they open the same way as the document's links.
 */
function openDiagramLink(event: Event): void {
  const link = event.target instanceof Element ? event.target.closest('a') : null;
  if (!(link instanceof SVGAElement)) return;
  event.preventDefault();
  openDocumentLink(link);
}

/** Makes the diagram links under `root` open cut from the page; answers the way to stop. */
export function handleDiagramLinks(root: Element): () => void {
  root.addEventListener('click', openDiagramLink);
  return () => root.removeEventListener('click', openDiagramLink);
}
