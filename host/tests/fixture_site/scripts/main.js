// Shows that module scripts, module imports and WebAssembly load from the asset table.
import { describeHost } from './host.js';

async function addWithWebAssembly(a, b) {
  const { instance } = await WebAssembly.instantiateStreaming(fetch('/add.wasm'));
  return instance.exports.add(a, b);
}

function report(text) {
  const item = document.createElement('li');
  item.textContent = text;
  document.getElementById('checks').append(item);
}

window.fixtureChecks = (async () => {
  const sum = await addWithWebAssembly(2, 3);
  const host = describeHost();
  report(`WebAssembly: 2 + 3 = ${sum}`);
  report(host);
  return { module: true, sum, host };
})();
