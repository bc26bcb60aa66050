// The host bridge and the client version check: the first modules the page loads.
export { desktopBridge, installHostBridge, listenHostEvent } from './hostBridge';
export { isDesktopProgram } from './shellInterface';
export { installNativeFileOps } from './nativeFileOps';
export { checkNativeAppVersionUpdate } from './versionCheck';
