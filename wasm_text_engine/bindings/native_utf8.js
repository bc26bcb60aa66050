// Appended to the generated loader (--post-js): strings cross into and out of the engine through
// the platform's UTF-8 codec. The generated helpers walk every UTF-16 unit in script, which for
// large documents took longer than the diff itself. A lone surrogate becomes U+FFFD, as
// TextEncoder writes it. The names replaced here are the loader's own (emscripten 3.1); the parity
// test fails if they change.
{
  const utf8Encoder = new TextEncoder();
  const utf8Decoder = new TextDecoder('utf-8');
  const scriptStringToUTF8Array = stringToUTF8Array;
  const scriptUTF8ArrayToString = UTF8ArrayToString;

  // Embind asks for a string's length and then writes it: the bytes encoded for the first call
  // serve the second.
  let encodedText;
  let encodedBytes;

  lengthBytesUTF8 = (text) => {
    encodedText = text;
    encodedBytes = utf8Encoder.encode(text);
    return encodedBytes.length;
  };

  stringToUTF8Array = (text, heap, outIdx, maxBytesToWrite) => {
    if (!(heap instanceof Uint8Array)) return scriptStringToUTF8Array(text, heap, outIdx, maxBytesToWrite);
    if (!(maxBytesToWrite > 0)) return 0;
    outIdx >>>= 0;
    let written;
    if (encodedText === text && encodedBytes.length < maxBytesToWrite) {
      heap.set(encodedBytes, outIdx);
      written = encodedBytes.length;
    } else {
      written = utf8Encoder.encodeInto(text, heap.subarray(outIdx, outIdx + maxBytesToWrite - 1)).written;
    }
    encodedText = encodedBytes = undefined;
    heap[outIdx + written] = 0;
    return written;
  };

  // A returned std::string is decoded in one piece; the generated reader scans it byte by byte
  // in script to split it at NUL bytes, which the decoder keeps as U+0000 anyway.
  const scriptRegisterType = registerType;
  registerType = (rawType, registeredInstance, options) => {
    if (registeredInstance.name === 'std::string') {
      registeredInstance.fromWireType = (value) => {
        const length = HEAPU32[value >>> 2];
        const start = (value >>> 0) + 4;
        const text = utf8Decoder.decode(HEAPU8.subarray(start, start + length));
        _free(value);
        return text;
      };
    }
    return scriptRegisterType(rawType, registeredInstance, options);
  };

  UTF8ArrayToString = (heap, idx, maxBytesToRead) => {
    if (!(heap instanceof Uint8Array)) return scriptUTF8ArrayToString(heap, idx, maxBytesToRead);
    idx >>>= 0;
    const limit = maxBytesToRead === undefined ? heap.length : Math.min(heap.length, idx + maxBytesToRead);
    const nul = heap.indexOf(0, idx);
    return utf8Decoder.decode(heap.subarray(idx, nul < 0 || nul > limit ? limit : nul));
  };
}
