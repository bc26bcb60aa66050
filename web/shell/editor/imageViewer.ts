// The viewer that shows an image of the document large (a click in the split view's preview, a
// double click in the editing modes). The component's own viewer wrote the image's address into
// markup between quotes and closed itself with inline handlers; this one has the same look (the
// component's classes) but is built with DOM calls: the address is an attribute value, never
// markup, and its controls are listeners, so the page's policy needs no inline handler.

import { el } from '../dom';

const BAR_HEIGHT = 36;

// The component's own texts: its language is always English.
const SPIN = 'Spin';
const CLOSE = 'Close';

function centred(image: HTMLImageElement): string {
  const x = Math.max(0, window.innerWidth - image.naturalWidth) / 2;
  const y = Math.max(0, window.innerHeight - BAR_HEIGHT - image.naturalHeight) / 2;
  return `translate3d(${x}px, ${y}px, 0)`;
}

/** Shows `source` (an image of the document) large over the page until a click closes it. */
export function showImageViewer(source: HTMLImageElement, dark: boolean): void {
  const origin = source.getBoundingClientRect();
  const image = el('img', {
    attrs: { src: source.getAttribute('src') ?? '', alt: source.getAttribute('alt') ?? '' },
    style: {
      width: `${source.width}px`,
      height: `${source.height}px`,
      transform: `translate3d(${origin.left}px, ${origin.top - BAR_HEIGHT}px, 0)`,
    },
  });
  let degrees = 0;
  const close = () => {
    viewer.remove();
    document.body.style.overflow = '';
  };
  const spin = el('span', { className: 'vditor-img__btn', attrs: { 'data-deg': 0 } }, [SPIN]);
  spin.addEventListener('click', () => {
    degrees += 90;
    image.style.transform = `${centred(source)} rotateZ(${degrees}deg)`;
    spin.setAttribute('data-deg', String(degrees));
  });
  const closeButton = el('span', { className: 'vditor-img__btn', on: { click: close } }, [`X \u00a0${CLOSE}`]);
  const stage = el('div', { className: 'vditor-img__img', on: { click: close } }, [image]);
  const viewer = el('div', { className: `vditor vditor-img${dark ? ' vditor--dark' : ''}` }, [
    el('div', { className: 'vditor-img__bar' }, [spin, closeButton]),
    stage,
  ]);
  document.body.append(viewer);
  document.body.style.overflow = 'hidden';
  // From where the image was to the middle of the page, as the component's viewer moved it.
  requestAnimationFrame(() => {
    image.style.transition = 'transform .3s ease-in-out';
    image.style.transform = centred(source);
    image.style.width = '';
    image.style.height = '';
  });
}
