// The layers script-built elements lie in. Their order is the table in styles/layers.css; an
// element takes its layer's variable, never a number of its own.

export const LAYERS = [
  'sidebar',
  'loading',
  'mobile-bars',
  'mobile-dropdown',
  'action-sheet-shade',
  'action-sheet',
  'user-menu',
  'file-management-fab',
  'dropdown',
  'dialog',
  'merge-preview',
  'top-notice',
  'cookie-notice',
  'history',
  'import-dialog',
  'history-compare',
  'move-dialog',
  'context-menu',
  'prompt-dialog',
  'messages',
  'rate-limit-notice',
] as const;

export type Layer = (typeof LAYERS)[number];

/** The z-index value of `layer`, for an element's style. */
export function layerZIndex(layer: Layer): string {
  return `var(--layer-${layer})`;
}

export function layerStyle(layer: Layer): { zIndex: string } {
  return { zIndex: layerZIndex(layer) };
}
