// A command's name. Commands are declared by their features, so the set of names is only known
// once the page's features are installed; the registry refuses a name declared twice. Kept apart
// from the registry so that settings, menus, shortcuts and texts can name a command without
// importing each other.

export type CommandId = string;
