// Presentation mode, from the overflow menus and the slash panel. Its module loads on first use.

import { defineFeature } from '../features/declaration';
import { featureCommand } from '../featureModules';

export const presentationFeature = defineFeature({
  name: 'presentation',
  operations: ['startPresentationMode'],
  load: () => import('./presentationMode').then(({ startPresentationMode }) => ({ startPresentationMode })),
  commands: [
    {
      id: 'presentation',
      textKey: 'presentationMode',
      icon: 'fas fa-chalkboard-teacher',
      run: featureCommand('startPresentationMode'),
      overflow: { mobileId: 'mobilePresentationBtn', desktopId: 'desktopPresentationBtn', order: 60 },
      slashActions: ['presentationMode'],
    },
  ],
});
