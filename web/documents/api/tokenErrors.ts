// Whether a service answer or a failure means the login is no longer valid. The service says so
// with code 401; the words are the fallback for answers that carry only a message (older
// services, and failures raised from such answers).

const TOKEN_WORDS = ['Token验证失败', 'token', 'Token', '过期', 'expired', 'sessionExpired'];

function messageOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value && typeof value === 'object') {
    const message = (value as { message?: unknown }).message;
    return typeof message === 'string' ? message : '';
  }
  return '';
}

export function isTokenError(value: unknown): boolean {
  if (value && typeof value === 'object' && (value as { code?: unknown }).code === 401) return true;
  const message = messageOf(value);
  return TOKEN_WORDS.some((word) => message.includes(word));
}
