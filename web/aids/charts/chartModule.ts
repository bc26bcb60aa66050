// The chart picker's module, loaded on first use: the picker and the ECharts form.

export { showChartPicker } from './chartPicker';
export { showEChartsDataInput } from './echarts/echartsForm';
