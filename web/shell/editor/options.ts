// The editor component's configuration as a plain value, so it can be built and checked without
// a page. The instance module supplies the page-dependent parts (texts, settings, callbacks).

import { sanitizeHtml } from '../sanitizer';
import type { EditorMode } from '../settings/record';
import { editorThemeFor } from '../theme/editorTheme';

/** The component's commands and key bindings that stay active; its own toolbar is hidden. */
export const EDITOR_TOOLBAR = [
  'emoji',
  'br',
  'bold',
  'italic',
  'strike',
  '|',
  'line',
  'quote',
  'list',
  'ordered-list',
  'check',
  'outdent',
  'indent',
  'code',
  'inline-code',
  'insert-after',
  'insert-before',
  'upload',
  'link',
  'table',
  'record',
  'edit-mode',
  'both',
  'preview',
  'fullscreen',
  'outline',
  'code-theme',
  'content-theme',
  'export',
  'info',
  'help',
  'br',
] as const;

export const UPLOAD_ACCEPT =
  'image/*,.jpg,.jpeg,.png,.gif,.bmp,.webp,.svg,.mp4,.mp3,.pdf,.doc,.docx,.xls,.xlsx,.ppt,.pptx,.zip,.rar,.7z';

/** The component keeps its current text in local storage under this key. */
export const EDITOR_CACHE_ID = 'vditor-mobile-optimized';

export type UploadAnswer = string | null | Promise<string | null>;

export interface EditorOptionInputs {
  placeholder: string;
  /** The host bridge is present, or the page came from a file address. */
  servedLocally: boolean;
  nightMode: boolean;
  mode: EditorMode;
  showOutline: boolean;
  /** Links to videos and audio become players loaded from their sites (the user's setting). */
  mediaEmbeds: boolean;
  upload: (files: File[]) => UploadAnswer;
  /** Opens a document's link the user clicked (an anchor, or the marker holding its address). */
  openLink: (element: Element) => void;
  /** Shows a document's image large. */
  showImage: (image: HTMLImageElement) => void;
  after: () => void;
}

export interface EditorOptions {
  height: string;
  width: string;
  placeholder: string;
  cdn: string;
  lang: 'en_US';
  toolbar: string[];
  customWysiwygToolbar: () => void;
  theme: 'dark' | 'classic';
  mode: EditorMode;
  value?: string;
  cache: { enable: boolean; id: string };
  outline: { enable: boolean; position: 'left' };
  hint: { emoji: Record<string, string> };
  preview: {
    math: { engine: 'KaTeX'; inlineDigit: boolean; macros: Record<string, string> };
    markdown: { sanitize: boolean };
    transform: (html: string) => string;
    render: { media: { enable: boolean } };
    theme: { current: 'dark' | 'light' };
    hljs: { style: 'github-dark' | 'github' };
  };
  upload: { accept: string; handler: (files: File[]) => UploadAnswer };
  link: { isOpen: boolean; click: (element: Element) => void };
  image: { isPreview: boolean; preview: (image: HTMLImageElement) => void };
  after: () => void;
}

/**
 * Where the component loads its engine, renderers, styles and fonts: beside the page when it
 * runs in the desktop program or from a file, else from the site root.
 */
export function editorCdn(servedLocally: boolean): string {
  return servedLocally ? './vditor' : '/vditor';
}

/** `options` in day or night: the frame, the content and the code colours switch together. */
export function withNightMode(options: EditorOptions, night: boolean): EditorOptions {
  const { theme, contentTheme, codeTheme } = editorThemeFor(night);
  return {
    ...options,
    theme,
    preview: { ...options.preview, theme: { current: contentTheme }, hljs: { style: codeTheme } },
  };
}

export function buildEditorOptions(inputs: EditorOptionInputs): EditorOptions {
  const options: EditorOptions = {
    height: '100%',
    width: '100%',
    placeholder: inputs.placeholder,
    cdn: editorCdn(inputs.servedLocally),
    // The component's own tooltips and messages stay English whatever the page's language.
    lang: 'en_US',
    toolbar: [...EDITOR_TOOLBAR],
    customWysiwygToolbar: () => {},
    theme: 'classic',
    mode: inputs.mode,
    cache: { enable: true, id: EDITOR_CACHE_ID },
    outline: { enable: inputs.showOutline, position: 'left' },
    hint: { emoji: {} },
    // The engine's own filter first, then the page's sanitizer over everything the preview
    // shows (the editing modes' markup passes it through the engine guard of the sanitizer).
    preview: {
      math: { engine: 'KaTeX', inlineDigit: true, macros: {} },
      markdown: { sanitize: true },
      transform: sanitizeHtml,
      render: { media: { enable: inputs.mediaEmbeds } },
      theme: { current: 'light' },
      hljs: { style: 'github' },
    },
    upload: { accept: UPLOAD_ACCEPT, handler: inputs.upload },
    // The component's own link opening and image viewer handed the page to what they opened
    // and built markup from an image's address; the page's replace them.
    link: { isOpen: true, click: inputs.openLink },
    image: { isPreview: true, preview: inputs.showImage },
    after: inputs.after,
  };
  return withNightMode(options, inputs.nightMode);
}

/** The same configuration for another mode with the text it starts with and its own ready step. */
export function recreationOptions(
  base: EditorOptions,
  mode: EditorMode,
  value: string,
  after: () => void,
): EditorOptions {
  return { ...base, mode, value, after };
}
