// How much an import takes on. A chosen file beyond these gets a clear message; nothing waits on
// it. The unpacked budget is the whole archive's, so many small entries cannot add up past it.

export const IMPORT_LIMITS = Object.freeze({
  /** The file as chosen. */
  fileBytes: 50 * 1024 * 1024,
  /** Everything unpacked from one Office file. */
  unpackedBytes: 200 * 1024 * 1024,
  /** Cells of one workbook, blanks inside the used area included. */
  cells: 200_000,
});
