/// <reference types="vite/client" />

// Build settings read from the environment at build time (see config.ts).
interface ImportMetaEnv {
  readonly QUILLORY_SERVICE_ORIGIN?: string;
  readonly QUILLORY_API_BASE?: string;
  readonly QUILLORY_STATIC_HOST?: string;
  readonly QUILLORY_PRODUCT_SITE?: string;
  readonly QUILLORY_COLLABORATION_PAGE?: string;
  readonly QUILLORY_STATUS_SOURCE?: string;
  readonly QUILLORY_PLANTUML_SERVER?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}

/** The program's version, taken from the repository's VERSION file at build time. */
declare const __QUILLORY_VERSION__: string;

// jQuery and jsTree are used through the small typed surface in documents/tree/treeWidget.ts.
declare module 'jquery' {
  const jquery: unknown;
  export default jquery;
}
declare module 'jstree';
