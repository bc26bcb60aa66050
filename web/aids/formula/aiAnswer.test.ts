import { describe, expect, it } from 'vitest';
import { parseAiFormulas } from './aiAnswer';

const pairs = (answer: string) => parseAiFormulas(answer).map(({ display, latex }) => [display, latex]);

describe('AI formula answers', () => {
  it.each([
    [
      'lines of display | latex after a preamble',
      'Here are formulas:\nEuler | e^{i\\pi} + 1 = 0',
      [['Euler', 'e^{i\\pi} + 1 = 0']],
    ],
    ['a colon when there is no bar', '以下是公式\n面积: \\pi r^2\n\n', [['面积', '\\pi r^2']]],
    ['a backslash command lifted out of prose', 'the root \\sqrt{x} of x', [['the root  of x', '\\sqrt{x}']]],
    ['a bare command', '\\frac{a}{b}', [['\\frac{a}{b}', '\\frac{a}{b}']]],
    ['a plain line', 'x^2', [['x^2', 'x^2']]],
    ['an empty LaTeX part', 'Name |', []],
    [
      'a JSON array with its alternative names',
      JSON.stringify([{ name: 'Area', formula: 'A = \\pi r^2' }, { latex: 'E = mc^2' }, { display: 'no latex' }, 7]),
      [
        ['Area', 'A = \\pi r^2'],
        ['E = mc^2', 'E = mc^2'],
      ],
    ],
  ])('reads %s', (_case, answer, expected) => {
    expect(pairs(answer)).toEqual(expected);
  });

  it('keeps markup in an answer as plain data', () => {
    const hostile = '<img src=x onerror=alert(1)> | <script>alert(2)</script>';
    expect(pairs(hostile)).toEqual([['<img src=x onerror=alert(1)>', '<script>alert(2)</script>']]);
  });
});
