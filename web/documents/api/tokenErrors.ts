// Whether an answer says the token is no longer good. The service's own texts vary between
// versions, so the words are matched as well as the code.

const TOKEN_WORDS = ['Token验证失败', 'token', 'Token', '过期', 'expired'];

export function isTokenError(answer: unknown): boolean {
  if (!answer || typeof answer !== 'object') return false;
  const { code, message } = answer as { code?: unknown; message?: unknown };
  if (code === 401) return true;
  return typeof message === 'string' && TOKEN_WORDS.some((word) => message.includes(word));
}
