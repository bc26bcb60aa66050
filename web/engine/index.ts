// The text engine's gateway; the client is a separate chunk the gateway loads on first use.
export { textEngine, type DiffRow, type TextEngineGateway } from './gateway';
export { byteOffsetToCharIndex, charWindow } from './offsets';
