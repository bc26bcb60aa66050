export function describeHost() {
  const host = window.__QUILLORY__;
  return host ? `Host ${host.hostTag} ${host.version}` : 'No desktop host';
}
