// Asking the service's AI formula search. A signed-in user asks with the session's token (renewed
// on a token error like any other request); a guest asks without one, and the service serves
// guests under its own rules.

import { callService, currentUser, ENDPOINTS, type ServiceResult } from '../../documents/api';
import { callWithoutRenewal } from '../../documents/api/requests';
import type { Language } from './catalogue';

export function askAiFormulas(keyword: string, language: Language): Promise<ServiceResult<string>> {
  const fields = { keyword, language };
  return currentUser()?.token
    ? callService(ENDPOINTS.aiFormula, fields)
    : callWithoutRenewal(ENDPOINTS.aiFormula, fields);
}
