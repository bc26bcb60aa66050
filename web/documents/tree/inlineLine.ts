// The preview and time shown under each document in file-management mode.

const PREVIEW_LENGTH = 26;

/** Markup stripped to plain words, cut to 26 characters; "" when nothing is left. */
export function previewText(content: string): string {
  const plain = content
    .replace(/```[\s\S]*?```/g, ' ')
    .replace(/`[^`]*`/g, ' ')
    .replace(/!\[[^\]]*\]\([^)]*\)/g, ' ')
    .replace(/\[[^\]]*\]\([^)]*\)/g, ' ')
    .replace(/[>#*_~|-]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
  return plain.length > PREVIEW_LENGTH ? `${plain.slice(0, PREVIEW_LENGTH)}...` : plain;
}

/** `lastModified` (now when missing) in the locale's date and time form; "" for an invalid time. */
export function modifiedTimeText(lastModified: unknown, locale?: string, now: number = Date.now()): string {
  const time = new Date(lastModified === undefined || lastModified === null ? now : Number(lastModified));
  return Number.isNaN(time.getTime()) ? '' : time.toLocaleString(locale);
}
