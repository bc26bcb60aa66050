// The strength meter under the register password. zxcvbn is large, so it is loaded on the first
// keystroke only; until then (or if loading fails) the fallback count scores the password.

import { byId } from '../../shell/dom';
import { label } from '../../shell/i18n/lookup';
import { fallbackStrengthScore, STRENGTH_LABELS, type StrengthScore } from './passwordStrength';

type Scorer = (password: string) => StrengthScore;

let scorer: Scorer = fallbackStrengthScore;
let loading: Promise<void> | null = null;

/**
 * Starts loading zxcvbn once; the meter switches to it when it arrives, and `rescore` then shows
 * its verdict on what was typed meanwhile.
 */
export function loadStrengthScorer(rescore: () => void): Promise<void> {
  loading ??= import('zxcvbn')
    .then((module) => {
      const zxcvbn = module.default;
      scorer = (password) => zxcvbn(password).score as StrengthScore;
      rescore();
    })
    .catch((error: unknown) => console.error('加载 zxcvbn 失败:', error));
  return loading;
}

function resetStrengthClasses(node: HTMLElement | null): void {
  if (!node) return;
  for (const name of [...node.classList]) if (name.startsWith('strength-')) node.classList.remove(name);
}

/** Shows the meter for this password; an empty one hides it. */
export function updateStrengthMeter(password: string): void {
  const container = byId('passwordStrengthContainer');
  const fill = byId('passwordStrengthFill');
  const caption = byId('passwordStrengthText');
  if (!container) return;
  if (!password) {
    container.style.display = 'none';
    return;
  }
  container.style.display = 'flex';
  resetStrengthClasses(fill);
  resetStrengthClasses(caption);
  const score = scorer(password);
  fill?.classList.add(`strength-${score}`);
  caption?.classList.add(`strength-${score}`);
  if (caption) caption.textContent = label(STRENGTH_LABELS[score]!);
}
