// The text of anything thrown: an Error's message, a thrown string, or "" for nothing.

export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (error === null || error === undefined) return '';
  return typeof error === 'string' ? error : String(error);
}
