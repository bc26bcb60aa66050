// Every name under which the page keeps something on the device, in one place: a key is never
// spelled twice, and what the page stores is visible at a glance.

/** Local-storage keys. Small records only; the library and drafts live in IndexedDB. */
export const STORAGE_KEYS = {
  settings: 'vditor_settings',
  language: 'vditor_language',
  nightMode: 'vditor_night_mode',
  editorMode: 'vditor_editor_mode',
  uncertaintyUnlocked: 'vditor_uncertainty_unlocked',
  user: 'vditor_user',
  lastOpenedFile: 'vditor_last_opened_file',
  /** The open document's text when the page was last left, applied at the next start. */
  leaveSnapshot: 'quillory_leave_snapshot',
  guestNoticeDismissed: 'guestNoticeDismissed',
  cookieConsent: 'cookieConsent',
  apiBaseUrl: 'apiBaseUrl',
  appOrigin: 'appOrigin',
  versionCheckedAt: 'vditor_native_version_check_at',
  versionDismissed: 'vditor_native_version_dismissed',
  /** Browser suites shorten the auto-sync interval with this; the product never writes it. */
  testAutoSyncInterval: 'quillory_test_auto_sync_interval_ms',
  /** Written by earlier versions; read once, moved into IndexedDB, then removed. */
  legacyLibrary: 'vditor_files',
  legacyPendingSync: 'vditor_pending_server_sync',
  legacyDraft: 'vditor_draft_backup',
  legacyDraftMeta: 'vditor_draft_meta',
  /** Attachments an earlier version kept on the device; the attachment library reads and prunes it. */
  legacyDeviceAttachments: 'vditor_local_files',
  /** A stored library that could not be read, kept for the user instead of being overwritten. */
  unreadableLibrary: 'vditor_files_unreadable',
} as const;

/** IndexedDB databases and their object stores. */
export const DATABASES = {
  /** The library: one record per document or folder, their sync state, and the draft backup. */
  library: {
    name: 'QuilloryLibrary',
    version: 1,
    stores: { entries: 'entries', sync: 'sync', drafts: 'drafts', meta: 'meta', unreadable: 'unreadable' },
  },
  /** Fetched resources and attachments kept on the device. */
  resources: { name: 'MarkdownEditorFiles', version: 1, stores: { files: 'files' } },
  /** An earlier version's key that sealed the stored account password; deleted at start. */
  accountKeys: { name: 'QuilloryAccountKeys', version: 1, stores: { keys: 'keys' } },
} as const;
