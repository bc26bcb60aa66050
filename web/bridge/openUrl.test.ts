import { describe, expect, it } from 'vitest';
import { openRoutes } from './openUrl';

describe('openRoutes: one order for every opener of the page', () => {
  it.each([
    [
      { invoke: true, openerPlugin: true },
      'https://x.org',
      ['hostCommand', 'openerPlugin', 'openerCommand', 'pageWindow'],
    ],
    [{ invoke: true, openerPlugin: false }, 'mailto:a@x.org', ['hostCommand', 'openerCommand', 'pageWindow']],
    [{ invoke: false, openerPlugin: false }, 'https://x.org', ['pageWindow']],
    [{ invoke: false, openerPlugin: true }, 'https://x.org', ['openerPlugin', 'pageWindow']],
    // A script or file address may go to the desktop's handler, never into a page window.
    [{ invoke: true, openerPlugin: false }, 'javascript:alert(1)', ['hostCommand', 'openerCommand']],
    [{ invoke: false, openerPlugin: false }, 'file:///etc/passwd', []],
  ])('%j, %s', (shell, address, routes) => {
    expect(openRoutes(shell, address)).toEqual(routes);
  });
});
