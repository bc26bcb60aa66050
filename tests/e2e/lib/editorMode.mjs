// Switching the editor's mode the way a user does, through the settings dialog: for page
// scripts of the desktop suites, which reach only what the page publishes.

/** Runs in the page: `(${chooseEditorMode})("ir")`. The editor is re-created in that mode. */
export function chooseEditorMode(mode) {
  window.showSettingsDialog();
  const choice = document.querySelector(`#settingsModalOverlay input[name="editorMode"][value="${mode}"]`);
  if (!choice) throw new Error(`the settings dialog offers no editor mode ${mode}`);
  choice.click();
  document.getElementById('saveSettingsBtn').click();
}
