// Reading the AI formula search's answer. The model's text is data: it becomes items whose LaTeX
// is only ever drawn by KaTeX with trust off or shown as text, never put into the page as markup.

export interface AiFormulaItem {
  readonly display: string;
  readonly latex: string;
  readonly description: string;
}

const PREAMBLES = ['以下是', 'Here are', '这是', 'These are'];

// A backslash command with its braced arguments, one level of nesting deep.
const COMMAND = /\\[a-zA-Z]+(?:\{(?:[^{}]|\{[^{}]*\})*\})*/;

function firstString(record: Record<string, unknown>, keys: readonly string[]): string {
  for (const key of keys) {
    const value = record[key];
    if (typeof value === 'string' && value) return value;
    if (typeof value === 'number') return String(value);
  }
  return '';
}

function fromArray(elements: readonly unknown[]): AiFormulaItem[] {
  return elements.flatMap((element) => {
    if (!element || typeof element !== 'object') return [];
    const record = element as Record<string, unknown>;
    const latex = firstString(record, ['latex', 'formula', 'code']);
    if (!latex) return [];
    const display = firstString(record, ['display', 'name', 'latex']) || latex;
    return [{ display, latex, description: firstString(record, ['description']) }];
  });
}

function split(line: string, separator: string): { display: string; latex: string } | null {
  const parts = line.split(separator);
  if (parts.length < 2) return null;
  return { display: parts[0]!.trim(), latex: parts[1]!.trim() };
}

function fromLine(line: string): { display: string; latex: string } {
  if (line.includes('|')) return split(line, '|') ?? { display: line, latex: line };
  if (line.includes(':')) return split(line, ':') ?? { display: line, latex: line };
  if (line.includes('\\')) {
    const command = COMMAND.exec(line)?.[0];
    if (!command) return { display: line, latex: line };
    return { display: line.replace(command, '').trim() || command, latex: command };
  }
  return { display: line, latex: line };
}

function fromLines(answer: string): AiFormulaItem[] {
  return answer
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line && !PREAMBLES.some((preamble) => line.startsWith(preamble)))
    .flatMap((line) => {
      const { display, latex } = fromLine(line);
      return latex ? [{ display: display || latex, latex, description: '' }] : [];
    });
}

/** The candidates in an answer: a JSON array of records, or lines of "display | latex". */
export function parseAiFormulas(answer: string): AiFormulaItem[] {
  try {
    const parsed: unknown = JSON.parse(answer);
    if (Array.isArray(parsed)) return fromArray(parsed);
  } catch {
    // Not JSON: read it as lines.
  }
  return fromLines(answer);
}
