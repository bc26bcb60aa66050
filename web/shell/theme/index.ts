// Light and dark: night mode's owner, its toggle and the platform's theme colour.

export {
  isNightMode,
  nightModeOfTheme,
  onNightModeChange,
  startNightMode,
  syncThemeColor,
  toggleNightMode,
} from './nightMode';
