// ResourceRenderer: pictures of the page whose address is not a web, blob or data address (the
// resource store's keys, relative addresses) are shown through the resource loader.

import { ResourceLoader } from './resourceLoader';
import { resourceStore } from './resourceStore';

const SHOWN_AS_IS = /^(blob|data|https?):/i;
// The editor renders pictures some time after the page has loaded; later passes catch them.
const PASSES_AFTER_LOAD_MS = [100, 500, 1000, 2000];

async function processImage(image: HTMLImageElement): Promise<void> {
  try {
    const address = image.getAttribute('src') || image.getAttribute('data-original-src') || '';
    if (!address || SHOWN_AS_IS.test(address)) return;
    image.setAttribute('data-original-src', address);
    const shown = await ResourceLoader.loadImage(address);
    if (shown !== address) image.src = shown;
  } catch (error) {
    console.error('Failed to process image:', error);
  }
}

async function processAllImages(): Promise<void> {
  await Promise.all([...document.querySelectorAll('img')].map(processImage));
}

let initialised = false;

async function init(): Promise<void> {
  if (initialised) return;
  initialised = true;
  try {
    await resourceStore.initDB();
    const schedule = () => {
      for (const delay of PASSES_AFTER_LOAD_MS) setTimeout(() => void processAllImages(), delay);
    };
    if (document.readyState === 'complete') schedule();
    else window.addEventListener('load', schedule, { once: true });
  } catch (error) {
    console.error('Failed to initialize resource renderer:', error);
  }
}

export const ResourceRenderer = { processAllImages, init };
