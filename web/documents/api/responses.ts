// Every service answer becomes one shape, {code, message, data}: error pages and broken JSON
// included, so a caller only ever looks at `code`.

export interface ServiceAnswer<T = unknown> {
  code: number;
  message?: string;
  data?: T;
  [extra: string]: unknown;
}

/** What the body of one answer means; `rateLimited` asks the caller to show the notice. */
export interface InterpretedAnswer {
  answer: ServiceAnswer;
  rateLimited: boolean;
}

const PREVIEW_LENGTH = 120;
const RATE_LIMITED = 429;

function looksLikePage(body: string): boolean {
  return body.startsWith('<') || body.toLowerCase().startsWith('<!doctype');
}

function pageMessage(status: number, url: string): string {
  if (status === 404 && url.includes('/api/index.php'))
    return '接口地址未找到(404)，请确认 API 路径是否为 /api/index.php';
  if (status === 404) return '接口地址未找到(404)，请检查服务器 API 服务是否正常运行';
  if (status === 500) return '服务器内部错误(500)，请查看服务器或 api/error.log';
  if (status >= 400) return `请求异常(${status})`;
  return '接口返回了非 JSON 内容';
}

/** The first 120 characters with white-space runs as one blank, "..." when the body was longer. */
export function bodyPreview(body: string): string {
  const head = body.slice(0, PREVIEW_LENGTH).replace(/\s+/g, ' ');
  return body.length > PREVIEW_LENGTH ? `${head}...` : head;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return !!value && typeof value === 'object' && !Array.isArray(value);
}

/** Pure reading of an answer: its status, its address and its body text. */
export function interpretAnswer(status: number, url: string, rawBody: string): InterpretedAnswer {
  const body = rawBody.trim();
  if (looksLikePage(body)) {
    return {
      answer: { code: 500, message: `${pageMessage(status, url)}。响应预览: ${bodyPreview(body)}` },
      rateLimited: false,
    };
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch (error) {
    const reason = error instanceof Error && error.message ? error.message : '无效 JSON';
    return { answer: { code: 500, message: `响应解析失败: ${reason}` }, rateLimited: false };
  }
  const answer = (isObject(parsed) ? parsed : { code: 500, data: parsed }) as ServiceAnswer;
  return { answer, rateLimited: status === RATE_LIMITED || answer.code === RATE_LIMITED };
}
