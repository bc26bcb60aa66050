// Light and dark: night mode, its toggle and the platform's theme colour.

export { nightModeOfTheme, showNightMode, toggleNightMode } from './nightMode';
export { syncThemeColor } from './themeColor';
