// The page's published surface as its one table declares it (web/facade/surface.ts and
// elements.ts), read from the source with the TypeScript parser, and a walk of it that runs in
// the page. The browser and the desktop suites check the built page against the same table.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const repoRoot = resolve(fileURLToPath(new URL('../../..', import.meta.url)));
const facadeDir = join(repoRoot, 'web', 'facade');
const ts = createRequire(join(repoRoot, 'web', 'package.json'))('typescript');

const KIND_OF_HELPER = { operation: 'function', view: 'value', constant: 'value' };

function parse(file) {
  const path = join(facadeDir, file);
  return ts.createSourceFile(path, readFileSync(path, 'utf8'), ts.ScriptTarget.Latest, true);
}

function functionNamed(source, name) {
  const found = source.statements.find(
    (statement) => ts.isFunctionDeclaration(statement) && statement.name?.text === name,
  );
  if (!found) throw new Error(`web/facade/${source.fileName} has no function ${name}`);
  return found;
}

/** Every `name: operation(...) | view(...) | constant(...)` inside `node`, as name → kind. */
function entriesIn(node) {
  const entries = {};
  const visit = (child) => {
    if (
      ts.isPropertyAssignment(child) &&
      ts.isCallExpression(child.initializer) &&
      ts.isIdentifier(child.initializer.expression) &&
      child.initializer.expression.text in KIND_OF_HELPER
    ) {
      const name = child.name.text;
      if (name in entries) throw new Error(`${name} is published twice`);
      entries[name] = KIND_OF_HELPER[child.initializer.expression.text];
    }
    ts.forEachChild(child, visit);
  };
  visit(node);
  return entries;
}

function constantNamed(source, name) {
  for (const statement of source.statements) {
    if (!ts.isVariableStatement(statement)) continue;
    for (const declaration of statement.declarationList.declarations) {
      if (declaration.name.text !== name) continue;
      let value = declaration.initializer;
      if (ts.isAsExpression(value)) value = value.expression;
      if (ts.isStringLiteral(value)) return value.text;
      if (ts.isArrayLiteralExpression(value)) return value.elements.map((element) => element.text);
    }
  }
  throw new Error(`web/facade/${source.fileName} has no constant ${name}`);
}

/** { everywhere, desktopOnly: name → "function" | "value", elements: ids, dialogContainer: id } */
export function publishedSurface() {
  const surface = parse('surface.ts');
  const elements = parse('elements.ts');
  const everywhere = entriesIn(functionNamed(surface, 'publishedSurface'));
  const desktopOnly = entriesIn(functionNamed(surface, 'desktopSurface'));
  if (Object.keys(everywhere).length === 0) throw new Error('the published surface reads as empty');
  return {
    everywhere,
    desktopOnly,
    elements: constantNamed(elements, 'PAGE_ELEMENT_IDS'),
    dialogContainer: constantNamed(elements, 'PROMISE_DIALOG_CONTAINER_ID'),
  };
}

/**
 * Runs in the page (self-contained): every name of `expected` on window, of its kind and
 * read-only; `absent` names not there at all; every element present. Answers the problems found.
 */
export function walkPublishedSurface({ expected, absent, elements }) {
  const problems = [];
  for (const [name, kind] of Object.entries(expected)) {
    const property = Object.getOwnPropertyDescriptor(window, name);
    if (!property) {
      problems.push(`${name}: missing`);
      continue;
    }
    const value = window[name];
    if ((typeof value === 'function') !== (kind === 'function'))
      problems.push(`${name}: a ${typeof value}, published as a ${kind}`);
    if (property.configurable || property.writable || property.set) problems.push(`${name}: a script could replace it`);
  }
  for (const name of absent)
    if (name in window) problems.push(`${name}: present, although only the desktop program has it`);
  for (const id of elements) if (!document.getElementById(id)) problems.push(`#${id}: no such element`);
  return problems;
}
