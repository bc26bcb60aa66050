// The loading overlay shown while the page starts.

import { byId } from '../dom';

export function showLoading(): void {
  byId('loading')?.classList.remove('hidden');
}

export function hideLoading(): void {
  byId('loading')?.classList.add('hidden');
}
