// The attachment library, from the overflow menus and the slash panel. Its module loads on first use.

import { defineFeature } from '../../shell/features/declaration';
import { featureCommand } from '../../shell/featureModules';

export const attachmentsFeature = defineFeature({
  name: 'attachments',
  operations: ['showFileManager'],
  load: () => import('./fileManager').then(({ showFileManager }) => ({ showFileManager })),
  commands: [
    {
      id: 'myFiles',
      textKey: 'myFiles',
      icon: 'fas fa-folder',
      run: featureCommand('showFileManager'),
      overflow: { mobileId: 'mobileFileManagerBtn', desktopId: 'desktopFileManagerBtn', order: 20 },
      slashActions: ['showFileManager'],
    },
  ],
});
