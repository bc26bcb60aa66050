// The host bridge and the client version check: the first modules the page loads.
export { installHostBridge, listenHostEvent } from './hostBridge';
export { installNativeFileOps } from './nativeFileOps';
export { checkNativeAppVersionUpdate } from './versionCheck';
