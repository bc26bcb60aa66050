// The catalogue search alone, as each keystroke of the picker runs it (goal: under 2 ms).

import { bench, describe } from 'vitest';
import { formulaCatalogue } from './catalogue';
import { normaliseQuery, searchFormulas } from './search';

const catalogue = formulaCatalogue('zh');

describe('formula search over the whole catalogue', () => {
  for (const query of ['x', 'xiaoyu', '积分', 'dagger', 'no such formula']) {
    bench(JSON.stringify(query), () => {
      searchFormulas(catalogue, normaliseQuery(query));
    });
  }
});
