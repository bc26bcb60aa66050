// The file tree's commands that reach beyond the file list: a new document by shortcut or slash.

import { defineFeature } from '../../shell/features/declaration';
import { createNewFile } from './create';

export const fileTreeFeature = defineFeature({
  name: 'fileTree',
  commands: [
    {
      id: 'newFile',
      textKey: 'newFile',
      icon: 'fas fa-file-circle-plus',
      run: createNewFile,
      shortcut: { id: 'newFile', textKey: 'keyboardShortcutNewFile', defaultValue: 'Ctrl+N', order: 90 },
      slashActions: ['newFile'],
    },
  ],
});
