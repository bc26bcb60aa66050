// The adapter around interpretAnswer: reads a fetch Response and shows the rate-limit notice.

import { showRateLimitNotice } from './rateLimitNotice';
import { interpretAnswer, type ServiceAnswer } from './responses';

/** Never rejects for bad content: pages and broken JSON become {code: 500, message}. */
export async function parseJsonResponse(response: Response): Promise<ServiceAnswer> {
  let body: string;
  try {
    body = await response.text();
  } catch (error) {
    return {
      code: 500,
      message: `响应解析失败: ${error instanceof Error && error.message ? error.message : '无效 JSON'}`,
    };
  }
  const { answer, rateLimited } = interpretAnswer(response.status, response.url, body);
  if (rateLimited) {
    // The wait the service names (Retry-After) is in its message already; nothing retries by itself.
    showRateLimitNotice(answer.message);
  }
  return answer;
}
