// The component reads its icon set into an inline script element, which the page's content
// policy does not run. The page loads the same file as a script file first; the component
// skips its own load when the script element is there.

/** The component's icon set (its default). */
const ICON_SET = 'ant';
const ICON_SCRIPT_ID = 'vditorIconScript';

/** Loads the component's icon set from `cdn`, once per page. */
export function loadEditorIcons(cdn: string): void {
  if (document.getElementById(ICON_SCRIPT_ID)) return;
  const script = document.createElement('script');
  script.id = ICON_SCRIPT_ID;
  script.src = `${cdn}/dist/js/icons/${ICON_SET}.js`;
  document.head.append(script);
}
