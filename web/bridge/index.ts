// The host bridge and the client version check: the first modules the page loads.
export { desktopBridge, desktopRuntime, installHostBridge, listenHostEvent } from './hostBridge';
export { isDesktopProgram } from './shellInterface';
export { nativeFileOps } from './nativeFileOps';
export { checkNativeAppVersionUpdate } from './versionCheck';
