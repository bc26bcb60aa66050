// The lint rule that keeps `window` small: page code may only name the members of the allowed
// list (the page's public surface and the globals of the libraries it loads) besides the
// browser's own. A new global has to be added to that list, which makes it a reviewed decision
// instead of a shortcut between modules.

const GLOBAL_OBJECTS = new Set(['window', 'globalThis']);

/** `window`, also behind `as` casts, non-null assertions and `satisfies`. */
function isGlobalObject(node) {
  let current = node;
  while (
    current.type === 'TSAsExpression' ||
    current.type === 'TSNonNullExpression' ||
    current.type === 'TSSatisfiesExpression'
  ) {
    current = current.expression;
  }
  return current.type === 'Identifier' && GLOBAL_OBJECTS.has(current.name);
}

function unwrapped(node) {
  let current = node;
  while (
    current.type === 'TSAsExpression' ||
    current.type === 'TSNonNullExpression' ||
    current.type === 'TSSatisfiesExpression'
  ) {
    current = current.expression;
  }
  return current;
}

function memberName(node) {
  if (!node.computed && node.property.type === 'Identifier') return node.property.name;
  if (node.computed && node.property.type === 'Literal' && typeof node.property.value === 'string')
    return node.property.value;
  return null;
}

function keyName(property) {
  if (property.type !== 'Property' || property.computed) return null;
  if (property.key.type === 'Identifier') return property.key.name;
  return typeof property.key.value === 'string' ? property.key.value : null;
}

export const windowMembers = {
  meta: {
    type: 'problem',
    schema: [
      {
        type: 'object',
        properties: { allowed: { type: 'array', items: { type: 'string' } } },
        additionalProperties: false,
      },
    ],
    messages: {
      notAllowed:
        '`window.{{name}}` is not in the allowed list of window members; import the module instead, or add it to the list with the reason it must be global.',
      computed: 'A computed member of window escapes the allowed list; name the member.',
    },
  },
  create(context) {
    const allowedNames = new Set(context.options[0]?.allowed ?? []);
    const services = context.sourceCode.parserServices;
    if (!services?.program) throw new Error('window-members needs type information (parserOptions.projectService)');
    const checker = services.program.getTypeChecker();

    /** The browser's own members are declared by TypeScript's default library. */
    function isBrowserMember(objectNode, name) {
      const type = checker.getTypeAtLocation(services.esTreeNodeToTSNodeMap.get(unwrapped(objectNode)));
      const property = checker.getPropertyOfType(type, name);
      const declarations = property?.getDeclarations() ?? [];
      return (
        declarations.length > 0 &&
        declarations.every((declaration) => services.program.isSourceFileDefaultLibrary(declaration.getSourceFile()))
      );
    }

    /** The names a computed key can hold when its type is a (union of) string literal(s). */
    function literalNames(keyNode) {
      const type = checker.getTypeAtLocation(services.esTreeNodeToTSNodeMap.get(keyNode));
      const parts = type.isUnion() ? type.types : [type];
      return parts.every((part) => part.isStringLiteral()) ? parts.map((part) => part.value) : null;
    }

    function check(node, name) {
      if (!allowedNames.has(name)) context.report({ node, messageId: 'notAllowed', data: { name } });
    }

    return {
      MemberExpression(node) {
        if (!isGlobalObject(node.object)) return;
        const name = memberName(node);
        const names = name === null ? literalNames(node.property) : [name];
        if (names === null) {
          context.report({ node, messageId: 'computed' });
          return;
        }
        for (const each of names) if (!allowedNames.has(each) && !isBrowserMember(node.object, each)) check(node, each);
      },
      // Object.assign(window, { ... }) publishes each key; Object.defineProperty(window, key, …)
      // its key when the key is a literal name or a union of them. A key of plain string type
      // comes from a table whose names the Window declaration already holds to the list.
      CallExpression(node) {
        const callee = node.callee;
        if (
          callee.type !== 'MemberExpression' ||
          callee.object.type !== 'Identifier' ||
          callee.object.name !== 'Object'
        )
          return;
        const [target, ...sources] = node.arguments;
        if (!target || !isGlobalObject(target)) return;
        if (memberName(callee) === 'defineProperty') {
          const key = sources[0];
          const names = !key ? [] : key.type === 'Literal' ? [String(key.value)] : (literalNames(key) ?? []);
          for (const name of names) check(key, name);
          return;
        }
        if (memberName(callee) !== 'assign') return;
        for (const source of sources) {
          if (source.type !== 'ObjectExpression') {
            context.report({ node: source, messageId: 'computed' });
            continue;
          }
          for (const property of source.properties) {
            const name = keyName(property);
            if (name === null) context.report({ node: property, messageId: 'computed' });
            else check(property, name);
          }
        }
      },
      // The declaration of the page's globals may hold only allowed names.
      'TSModuleDeclaration[kind="global"] TSInterfaceDeclaration[id.name="Window"] TSPropertySignature, TSModuleDeclaration[kind="global"] TSInterfaceDeclaration[id.name="Window"] TSMethodSignature'(
        node,
      ) {
        if (node.parent.parent.id?.name !== 'Window') return;
        const name = node.key.type === 'Identifier' ? node.key.name : String(node.key.value);
        check(node, name);
      },
    };
  },
};
