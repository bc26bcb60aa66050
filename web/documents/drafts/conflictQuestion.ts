// The question asked when the service holds a newer copy than the draft a page left behind.

/** The conflict question's text, laid out as the user reads it in either language. */
export function conflictQuestion(
  fileName: string,
  draftTime: string,
  serverTime: string | null,
  english: boolean,
): string {
  if (english) {
    return [
      `The file "${fileName}" has been modified on both sides:`,
      '',
      `Local draft time: ${draftTime}`,
      `Server version time: ${serverTime ?? 'Unknown'}`,
      '',
      'The server version is newer. Click OK to use the server version, or Cancel to recover your local draft.',
    ].join('\n');
  }
  return [
    `文件「${fileName}」在两端都有修改：`,
    '',
    `本地草稿时间: ${draftTime}`,
    `云端版本时间: ${serverTime ?? '未知'}`,
    '',
    '云端版本较新。点击"确定"使用云端版本，点击"取消"恢复本地草稿。',
  ].join('\n');
}
