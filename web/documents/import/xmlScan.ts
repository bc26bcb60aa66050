// A small XML reader for the parts of Office files the import needs: it walks the text once with
// indexOf, so its time stays linear in the input whatever the input holds, and it builds no
// objects keyed by names from the file.

export type XmlToken =
  | { kind: 'open'; name: string; attributes: ReadonlyMap<string, string>; selfClosing: boolean }
  | { kind: 'close'; name: string }
  | { kind: 'text'; text: string };

const NAMED_ENTITIES = new Map([
  ['amp', '&'],
  ['lt', '<'],
  ['gt', '>'],
  ['quot', '"'],
  ['apos', "'"],
]);

/** Replaces the five named entities and numeric character references; anything else stays. */
export function decodeEntities(value: string): string {
  if (!value.includes('&')) return value;
  return value.replace(/&(#x[0-9a-fA-F]{1,6}|#[0-9]{1,7}|[a-z]{2,4});/g, (whole, body: string) => {
    if (body.startsWith('#')) {
      const code = body[1] === 'x' ? parseInt(body.slice(2), 16) : parseInt(body.slice(1), 10);
      return code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    }
    return NAMED_ENTITIES.get(body) ?? whole;
  });
}

function parseAttributes(body: string): Map<string, string> {
  const attributes = new Map<string, string>();
  let position = 0;
  for (;;) {
    const equals = body.indexOf('=', position);
    if (equals < 0) break;
    let quoteAt = equals + 1;
    while (quoteAt < body.length && /\s/.test(body[quoteAt])) quoteAt += 1;
    const quote = body[quoteAt];
    if (quote !== '"' && quote !== "'") break;
    const end = body.indexOf(quote, quoteAt + 1);
    if (end < 0) break;
    attributes.set(body.slice(position, equals).trim(), decodeEntities(body.slice(quoteAt + 1, end)));
    position = end + 1;
  }
  return attributes;
}

/** The tokens of `xml` in order; comments, declarations and processing instructions are skipped. */
export function* scanXml(xml: string): Generator<XmlToken> {
  let position = 0;
  while (position < xml.length) {
    const open = xml.indexOf('<', position);
    if (open < 0) {
      yield { kind: 'text', text: decodeEntities(xml.slice(position)) };
      return;
    }
    if (open > position) yield { kind: 'text', text: decodeEntities(xml.slice(position, open)) };
    if (xml.startsWith('<!--', open)) {
      const end = xml.indexOf('-->', open + 4);
      position = end < 0 ? xml.length : end + 3;
      continue;
    }
    if (xml.startsWith('<![CDATA[', open)) {
      const end = xml.indexOf(']]>', open + 9);
      yield { kind: 'text', text: xml.slice(open + 9, end < 0 ? xml.length : end) };
      position = end < 0 ? xml.length : end + 3;
      continue;
    }
    const close = xml.indexOf('>', open + 1);
    if (close < 0) return;
    position = close + 1;
    const tag = xml.slice(open + 1, close);
    if (tag.startsWith('?') || tag.startsWith('!')) continue;
    if (tag.startsWith('/')) {
      yield { kind: 'close', name: tag.slice(1).trim() };
      continue;
    }
    const selfClosing = tag.endsWith('/');
    const body = selfClosing ? tag.slice(0, -1) : tag;
    const nameEnd = body.search(/[\s]/);
    const name = nameEnd < 0 ? body : body.slice(0, nameEnd);
    yield {
      kind: 'open',
      name,
      attributes: nameEnd < 0 ? new Map() : parseAttributes(body.slice(nameEnd)),
      selfClosing,
    };
  }
}

/** The text inside every element named `name`, one string per element, in document order. */
export function textsOfElements(xml: string, name: string): string[] {
  const texts: string[] = [];
  let current: string[] | null = null;
  for (const token of scanXml(xml)) {
    if (token.kind === 'open' && token.name === name) {
      if (token.selfClosing) texts.push('');
      else current = [];
    } else if (token.kind === 'close' && token.name === name && current) {
      texts.push(current.join(''));
      current = null;
    } else if (token.kind === 'text' && current) current.push(token.text);
  }
  return texts;
}
