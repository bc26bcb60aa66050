import { describe, expect, it, vi } from 'vitest';
import { DialogQueue } from './dialogQueue';
import { debounce, dialogTextLines, escapeHtml, formatFileSize, resolveResourceUrl } from './strings';

describe('DialogQueue', () => {
  it('shows one request at a time, in call order', () => {
    const shown: string[] = [];
    const finishers: (() => void)[] = [];
    const queue = new DialogQueue<string>((request, done) => {
      shown.push(request);
      finishers.push(done);
    });
    queue.enqueue('first');
    queue.enqueue('second');
    queue.enqueue('third');
    expect(shown).toEqual(['first']);
    finishers[0]!();
    finishers[0]!();
    expect(shown).toEqual(['first', 'second']);
    finishers[1]!();
    expect(shown).toEqual(['first', 'second', 'third']);
    finishers[2]!();
    expect(queue.isShowing).toBe(false);
  });

  it('shows a request enqueued from inside the finishing one after it', () => {
    const shown: string[] = [];
    const queue: DialogQueue<string> = new DialogQueue<string>((request, done) => {
      shown.push(request);
      if (request === 'outer') {
        queue.enqueue('inner');
        done();
      }
    });
    queue.enqueue('outer');
    expect(shown).toEqual(['outer', 'inner']);
  });
});

describe('string utilities', () => {
  it.each([
    [0, '0 Bytes'],
    [1023, '1023 Bytes'],
    [1536, '1.5 KB'],
    [1048576, '1 MB'],
    [1234567, '1.18 MB'],
    [1024 ** 4, '1024 GB'],
  ])('formatFileSize(%d) → %s', (bytes, expected) => {
    expect(formatFileSize(bytes)).toBe(expected);
  });

  it('escapes the five markup characters', () => {
    expect(escapeHtml(`<a href="x">'&'</a>`)).toBe('&lt;a href=&quot;x&quot;&gt;&#039;&amp;&#039;&lt;/a&gt;');
  });

  it.each([
    ['plain', ['plain']],
    ['one<br>two<BR/>three<br />four', ['one', 'two', 'three', 'four']],
    [escapeHtml('<img src=x onerror=alert(1)>'), ['<img src=x onerror=alert(1)>']],
    ['<img src=x onerror=alert(1)>', ['<img src=x onerror=alert(1)>']],
    ['&#x1F600; &#65; &bogus; &#0;', ['😀 A &bogus; &#0;']],
  ])('dialogTextLines(%j)', (text, expected) => {
    expect(dialogTextLines(text)).toEqual(expected);
  });

  it.each([
    ['', undefined, ''],
    ['data:image/png;base64,AA', 'https://x.org/', 'data:image/png;base64,AA'],
    ['blob:https://x.org/1', 'https://y.org/', 'blob:https://x.org/1'],
    ['/uploads/a.png', 'https://x.org/app/', 'https://x.org/uploads/a.png'],
    ['uploads/a.png', 'https://x.org/app/', 'https://x.org/app/uploads/a.png'],
    ['a.png', 'not a base', 'a.png'],
  ])('resolveResourceUrl(%j, %j) → %j', (address, base, expected) => {
    expect(resolveResourceUrl(address, base)).toBe(expected);
  });

  it('debounce runs once with the last arguments and receiver', () => {
    vi.useFakeTimers();
    const calls: unknown[][] = [];
    const receiver = {
      run: debounce(function (this: unknown, value: number) {
        calls.push([this, value]);
      }, 100),
    };
    receiver.run(1);
    vi.advanceTimersByTime(60);
    receiver.run(2);
    vi.advanceTimersByTime(99);
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(calls).toEqual([[receiver, 2]]);
    vi.useRealTimers();
  });
});
