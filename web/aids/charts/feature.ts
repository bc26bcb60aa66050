// The chart picker, from the bottom toolbar and the slash panel. Its module loads on first use;
// the ECharts form opens through the same module for scripts that call it by its published name.

import { defineFeature } from '../../shell/features/declaration';
import { featureCommand } from '../../shell/featureModules';

export const chartPickerFeature = defineFeature({
  name: 'chartPicker',
  operations: ['showChartPicker', 'showEChartsDataInput'],
  load: () =>
    import('./chartModule').then(({ showChartPicker, showEChartsDataInput }) => ({
      showChartPicker,
      showEChartsDataInput,
    })),
  commands: [
    {
      id: 'chart',
      textKey: 'chart',
      icon: 'fas fa-chart-bar',
      run: featureCommand('showChartPicker'),
      toolbar: { id: 'mobileChartBtn', order: 90, shownByDefault: true },
      slashActions: ['showChartPicker', 'showEChartsPicker'],
    },
  ],
});
