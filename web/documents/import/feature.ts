// Import and opening files from disk, from the toolbars, menus, Ctrl+O and the slash panel. The
// import's module (its dialog and conversions) loads on first use; opening a file from disk is
// always there, since the desktop program hands files over at start.

import { defineFeature } from '../../shell/features/declaration';
import { featureCommand } from '../../shell/featureModules';
import { openExternalLocalFileByDialog } from '../localFiles/openLocalFile';

export const importAndLocalFilesFeature = defineFeature({
  name: 'importAndLocalFiles',
  operations: ['importFiles', 'openExternalLocalFileByDialog'],
  load: () => import('./importDialog').then(({ importFiles }) => ({ importFiles, openExternalLocalFileByDialog })),
  commands: [
    {
      id: 'import',
      textKey: 'import',
      icon: 'fas fa-file-import',
      run: featureCommand('importFiles'),
      toolbar: { id: 'mobileBottomImportBtn', order: 40 },
      overflow: { mobileId: 'mobileImportBtn', desktopId: 'desktopImportBtn', order: 80 },
      slashActions: ['importFiles'],
    },
    {
      id: 'openLocalFile',
      textKey: 'openLocalFile',
      icon: 'fas fa-folder-open',
      run: featureCommand('openExternalLocalFileByDialog'),
      overflow: { mobileId: 'mobileOpenLocalFileBtn', desktopId: 'desktopOpenLocalFileBtn', order: 70 },
      shortcut: {
        id: 'openLocalFile',
        textKey: 'keyboardShortcutOpenLocalFile',
        defaultValue: 'Ctrl+O',
        order: 130,
      },
      slashActions: ['openLocalFile'],
    },
  ],
});
