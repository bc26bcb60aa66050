// The page's features. A new feature adds its declaration to this list; a new command of an
// existing feature touches only that feature's declaration.

import { formulaPickerFeature } from '../../aids/formula/feature';
import { chartPickerFeature } from '../../aids/charts/feature';
import { accountFeature } from '../../documents/account/feature';
import { attachmentsFeature } from '../../documents/attachments/feature';
import { fileCompareFeature } from '../../documents/history/feature';
import { importAndLocalFilesFeature } from '../../documents/import/feature';
import { fileTreeFeature } from '../../documents/tree/feature';
import { uploadsFeature } from '../../documents/uploads/feature';
import { installOperationViews } from '../featureModules';
import { shellFeature } from '../menus/shellFeature';
import { presentationFeature } from '../presentation/feature';
import { installFeatureRegistry } from './installed';
import { UPCOMING_FEATURES } from './upcoming';

const PAGE_FEATURES = [
  shellFeature,
  accountFeature,
  fileTreeFeature,
  fileCompareFeature,
  presentationFeature,
  formulaPickerFeature,
  uploadsFeature,
  attachmentsFeature,
  importAndLocalFilesFeature,
  chartPickerFeature,
  ...UPCOMING_FEATURES,
];

/** Installs the registry before anything builds a menu or reads the settings' defaults. */
export function installFeatures(): void {
  installFeatureRegistry(PAGE_FEATURES);
  installOperationViews();
}
