// The WebAssembly face of the engine: strings cross as UTF-8, limits as integers, flags as
// booleans. Nothing but the method table lives here.
#include <emscripten/bind.h>

#include "wasm_text_engine.h"

using quillory::engine::WasmTextEngine;

// Registration runs when the WebAssembly module starts, before JavaScript can create an engine.
EMSCRIPTEN_BINDINGS(text_engine) {
  // JavaScript builds the engine with no arguments and calls each method by the string given here.
  // Renaming a C++ method needs only this table changed, but changing a string changes the name
  // callers use.
  emscripten::class_<WasmTextEngine>("WasmTextEngine")
      .constructor<>()
      .function("diff", &WasmTextEngine::diff)
      .function("merge3", &WasmTextEngine::merge3)
      .function("compareVersions", &WasmTextEngine::compareVersions)
      .function("indexDocument", &WasmTextEngine::indexDocument)
      .function("removeDocument", &WasmTextEngine::removeDocument)
      .function("clearIndex", &WasmTextEngine::clearIndex)
      .function("search", &WasmTextEngine::search)
      .function("findInText", &WasmTextEngine::findInText)
      .function("replaceAllText", &WasmTextEngine::replaceAllText)
      .function("extractTags", &WasmTextEngine::extractTags)
      .function("slashPalette", &WasmTextEngine::slashPalette)
      .function("slashPaletteSettings", &WasmTextEngine::slashPaletteSettings)
      .function("analyze", &WasmTextEngine::analyze)
      .function("similarity", &WasmTextEngine::similarity)
      .function("normalizePath", &WasmTextEngine::normalizePath)
      .function("parentPath", &WasmTextEngine::parentPath)
      .function("basenamePath", &WasmTextEngine::basenamePath)
      .function("pathBasename", &WasmTextEngine::pathBasename)
      .function("isHiddenCrossSearchFile", &WasmTextEngine::isHiddenCrossSearchFile)
      .function("collectFolderPaths", &WasmTextEngine::collectFolderPaths);
}
