// Watches a page for any sign that injected script ran: the canary global of the hostile
// corpus, a dialog (alert, confirm, prompt), a navigation or pop-up away from the page, a frame
// that loaded something, a request to the canary address, and live script left in the DOM.

import { CANARY_GLOBAL } from './fixtures/hostileCorpus.mjs';

export const CANARY_HOST = 'canary.quillory.invalid';

/** Starts watching before the page loads; answers { report() } with everything seen so far. */
export async function watchForInjection(page) {
  const seen = { dialogs: [], requests: [], navigations: [], popups: [] };
  let startUrl = null;
  page.on('dialog', (dialog) => {
    seen.dialogs.push(`${dialog.type()}: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
  page.on('popup', (popup) => seen.popups.push(popup.url()));
  page.on('framenavigated', (frame) => {
    if (frame === page.mainFrame()) {
      if (startUrl !== null && frame.url() !== startUrl) seen.navigations.push(frame.url());
    } else if (frame.url() !== 'about:blank' && frame.url() !== '') {
      seen.navigations.push(`frame: ${frame.url()}`);
    }
  });
  // Nothing may leave the machine; a request to the canary host is the proof of an injection.
  await page.context().route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.hostname === CANARY_HOST || !['127.0.0.1', 'localhost'].includes(url.hostname)) {
      seen.requests.push(url.href);
      return route.abort();
    }
    return route.continue();
  });
  return {
    /** Call once the page has started: later main-frame navigations count. */
    markStarted() {
      startUrl = page.url();
    },
    async report() {
      const page_ = page;
      const canary = await page_
        .evaluate((name) => window[name] ?? null, CANARY_GLOBAL)
        .catch((error) => `evaluate failed: ${error.message}`);
      return { canary, ...seen };
    },
  };
}

/**
 * Live script left in the DOM under `selector`: event-handler attributes (the editor
 * component's own included: the page attaches their behaviour by script), script addresses,
 * non-image data addresses and elements that load documents.
 */
export function liveScriptIn(page, selector) {
  return page.evaluate((rootSelector) => {
    const found = [];
    const scriptAddress = (value) => {
      // eslint-disable-next-line no-control-regex -- browsers drop control characters from a scheme
      const compact = value.replace(/[\u0000-\u0020\u007f-\u00a0]/g, '').toLowerCase();
      return (
        /^(javascript|vbscript|livescript):/.test(compact) || (/^data:/.test(compact) && !/^data:image\//.test(compact))
      );
    };
    for (const root of document.querySelectorAll(rootSelector)) {
      for (const element of root.querySelectorAll('*')) {
        const tag = element.localName;
        if (['script', 'iframe', 'frame', 'object', 'embed', 'base', 'meta', 'form', 'link', 'portal'].includes(tag))
          found.push(`<${tag}>`);
        for (const attribute of element.attributes) {
          const name = attribute.name.toLowerCase();
          if (name.startsWith('on')) found.push(`<${tag} ${name}>`);
          if (
            ['href', 'src', 'xlink:href', 'action', 'formaction', 'data', 'poster'].includes(name) &&
            scriptAddress(attribute.value)
          ) {
            found.push(`<${tag} ${name}=${attribute.value.slice(0, 40)}>`);
          }
          if (name === 'style' && /expression\(|javascript:/i.test(attribute.value)) found.push(`<${tag} style>`);
        }
      }
    }
    return found;
  }, selector);
}
