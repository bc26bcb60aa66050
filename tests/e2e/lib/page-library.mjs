// Page script that reads what the library stored on the device, so a suite can tell a text the
// page only shows from one that would survive the program ending.

// An async function expression: (id) => the stored text of document `id`, or null.
export const storedTextOf = `(async (id) => {
  const database = await new Promise((resolve, reject) => {
    const request = indexedDB.open("QuilloryLibrary");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  try {
    const record = await new Promise((resolve, reject) => {
      const request = database.transaction("entries").objectStore("entries").get(id);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    return record?.entry?.content ?? null;
  } finally {
    database.close();
  }
})`;
