import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { LAYERS } from './layers';

const table = readFileSync(new URL('../../styles/layers.css', import.meta.url), 'utf8');
const declared = [...table.matchAll(/--layer-([a-z-]+):\s*(\d+);/g)].map(([, name, value]) => [name, Number(value)]);

describe('the layer table', () => {
  it('names every layer of the stylesheet, in its order, and no other', () => {
    expect(declared.map(([name]) => name)).toEqual([...LAYERS]);
  });

  it('lists the layers lowest first', () => {
    const values = declared.map(([, value]) => value as number);
    expect(values).toEqual([...values].sort((a, b) => a - b));
  });
});
