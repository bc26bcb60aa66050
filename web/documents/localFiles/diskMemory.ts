// What the page knows about the files behind external local documents, for this page only: the
// browser's file handles, the text each file last had as far as the page knows (a change made
// outside is a disk text that differs from it), the documents whose question is on screen, and
// those whose file could not be read (told once, not at every check).

const handles = new Map<string, FileSystemFileHandle>();
const knownText = new Map<string, string>();
const asking = new Set<string>();
const unreadable = new Set<string>();

export const diskMemory = {
  handle: (id: string) => handles.get(id),
  keepHandle(id: string, handle: FileSystemFileHandle | undefined): void {
    if (handle) handles.set(id, handle);
  },
  knownText: (id: string) => knownText.get(id),
  remember(id: string, text: string): void {
    knownText.set(id, text);
  },
  isAsking: (id: string) => asking.has(id),
  /** Runs `question` with the document marked as asking, so no second question joins it. */
  async asking<T>(id: string, question: () => Promise<T>): Promise<T> {
    asking.add(id);
    try {
      return await question();
    } finally {
      asking.delete(id);
    }
  },
  /** True the first time a document's file is found unreadable, false until it is readable again. */
  markUnreadable(id: string, isUnreadable: boolean): boolean {
    if (!isUnreadable) {
      unreadable.delete(id);
      return false;
    }
    if (unreadable.has(id)) return false;
    unreadable.add(id);
    return true;
  },
};
