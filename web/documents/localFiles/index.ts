// Documents opened from disk: opened, watched for changes made outside, and written back.

export { installExternalChangeCheck as installLocalFiles } from './changeCheck';
export { openExternalLocalFileByDialog, openExternalLocalFileByPath } from './openLocalFile';
