// The page's features. A new feature adds its declaration to this list; a new command of an
// existing feature touches only that feature's declaration.

import { chartPickerFeature } from '../../aids/charts/feature';
import { accountFeature } from '../../documents/account/feature';
import { fileCompareFeature } from '../../documents/history/feature';
import { fileTreeFeature } from '../../documents/tree/feature';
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
  chartPickerFeature,
  ...UPCOMING_FEATURES,
];

/** Installs the registry before anything builds a menu or reads the settings' defaults. */
export function installFeatures(): void {
  installFeatureRegistry(PAGE_FEATURES);
  installOperationViews();
}
