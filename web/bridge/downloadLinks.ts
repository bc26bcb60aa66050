// Where the desktop and mobile clients can be downloaded, and which one suits this device.

export interface ClientDownloadLinks {
  android: string;
  windows: string;
  macos: string;
  linuxAppImage: string;
  linuxDeb: string;
}
export type ClientPlatform = keyof ClientDownloadLinks;

const DOWNLOAD_PATHS: ClientDownloadLinks = {
  android: '/nativeapp/android/quillory_android.apk',
  windows: '/nativeapp/win/quillory_windows.exe',
  macos: '/nativeapp/macos/quillory_macos.dmg',
  linuxAppImage: '/nativeapp/linux/quillory_linux.appimage',
  linuxDeb: '/nativeapp/linux/quillory_linux.deb',
};

/** A fresh record of the download addresses on the given static file host. */
export function clientDownloadLinks(staticHost: string): ClientDownloadLinks {
  const links = { ...DOWNLOAD_PATHS };
  for (const key of Object.keys(links) as ClientPlatform[]) links[key] = staticHost + links[key];
  return links;
}

/** The platform a user agent belongs to; a Linux desktop gets the Debian package. */
export function platformForUserAgent(userAgent: string): ClientPlatform {
  const agent = userAgent.toLowerCase();
  if (agent.includes('android')) return 'android';
  if (agent.includes('win')) return 'windows';
  if (agent.includes('mac')) return 'macos';
  if (agent.includes('linux')) return 'linuxDeb';
  return 'windows';
}
