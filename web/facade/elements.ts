// The page's named elements that scripts outside the page's own modules find by id: the
// regions of index.html, and the container the promise dialogs are shown in.

/** Present from the page's first moment to its last. */
export const PAGE_ELEMENT_IDS = [
  // Top notice, loading overlay and sync status.
  'topNoticeBanner',
  'topNoticeClose',
  'loading',
  'syncStatus',
  'syncText',
  // File list sidebar and the file-management buttons.
  'fileListSidebar',
  'fileListHelp',
  'fileListSearchBtn',
  'knowledgeGraphBtn',
  'fileListClose',
  'fileListSearchPanel',
  'fileListSearchInput',
  'fileListSearchScope',
  'fileListSearchResult',
  'fileList',
  'knowledgeGraphPanel',
  'addFileBtn',
  'addFolderBtn',
  'fileManagementFab',
  'fileManagementFabRing',
  'fileManagementFabNewFile',
  'fileManagementFabNewFolder',
  // Dialogs of the page.
  'loginModalOverlay',
  'userSettingsModalOverlay',
  'changePasswordModalOverlay',
  'deleteAccountModalOverlay',
  'conflictModalOverlay',
  'diffModalOverlay',
  'historyModalOverlay',
  'settingsModalOverlay',
  'aboutModalOverlay',
  'serviceStatusModalOverlay',
  'videoCallModalOverlay',
  'videoCallIframe',
  'closeVideoCallBtn',
  'aiModalOverlay',
  'pptEditorModal',
  // The editor's mount, the toolbars and the action sheet.
  'vditor',
  'desktopToolbar',
  'mobileFileBtn',
  'mobileLoginBtn',
  'mobileSettingsBtn',
  'saveFileBtn',
  'modeToggle',
  'mobileMenuBtn',
  'mobileDropdown',
  'bottomBarButtons',
  'mobileActionSheet',
  'mobileActionSheetOverlay',
  // User menu and cookie notice.
  'userMenuDropdown',
  'userInfoItem',
  'userSettingsBtn',
  'logoutItem',
  'cookieConsentBanner',
  'acceptCookiesBtn',
] as const;

/** Holds the alert, confirm or prompt dialog while one is shown; absent while none is. */
export const PROMISE_DIALOG_CONTAINER_ID = 'customDialogContainer';
