// The formula picker, from the toolbar, the insert menu and the slash panel. Its module (and the
// catalogue with it) loads on first use.

import { defineFeature } from '../../shell/features/declaration';
import { featureCommand } from '../../shell/featureModules';

export const formulaPickerFeature = defineFeature({
  name: 'formulaPicker',
  operations: ['showFormulaPicker'],
  load: () => import('./formulaPicker').then(({ showFormulaPicker }) => ({ showFormulaPicker })),
  commands: [
    {
      id: 'formula',
      textKey: 'formula',
      icon: 'fas fa-superscript',
      run: featureCommand('showFormulaPicker'),
      toolbar: { id: 'mobileFormulaBtn', order: 80, shownByDefault: true },
      slashActions: ['showFormulaPicker'],
    },
  ],
});
