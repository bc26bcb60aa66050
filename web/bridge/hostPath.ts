// Pure helpers of the host bridge: which path texts only the host command can reach, and
// file-name extensions.

/**
 * True for path texts that the file-system plug-in cannot take as they stand: empty, a file://
 * address (any case), a drive-letter path or a UNC / extended-length path. These go straight to
 * the host command.
 */
export function isHostPathForm(path: string): boolean {
  if (path === '') return true;
  if (/^file:\/\//i.test(path)) return true;
  if (/^[A-Za-z]:[\\/]/.test(path)) return true;
  return path.startsWith('\\\\');
}

/** The lower-cased letters and digits after the last dot that ends the name, or "". */
export function getFileExt(name: string): string {
  const match = /\.([A-Za-z0-9]+)$/.exec(String(name ?? ''));
  return match ? match[1]!.toLowerCase() : '';
}

/** The text after the last slash or backslash, or null when there is none. */
export function baseNameOf(path: string): string | null {
  const name = path.split(/[\\/]/).pop();
  return name ? name : null;
}
