// Comparing two documents of the library, from the overflow menus and the slash panel.

import { defineFeature } from '../../shell/features/declaration';
import { showFileDiffDialog } from './fileCompare';

export const fileCompareFeature = defineFeature({
  name: 'fileCompare',
  commands: [
    {
      id: 'fileDiff',
      textKey: 'fileDiff',
      icon: 'fas fa-code-branch',
      run: showFileDiffDialog,
      overflow: { mobileId: 'mobileFileDiffBtn', desktopId: 'desktopFileDiffBtn', order: 30 },
      slashActions: ['openDiff'],
    },
  ],
});
