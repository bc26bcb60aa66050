// Dialogs are shown one at a time in call order. The queue knows nothing of the DOM: it hands
// each request to `present` with a `done` callback and shows the next one after `done`.

export class DialogQueue<T> {
  private readonly pending: T[] = [];
  private showing = false;

  constructor(private readonly present: (request: T, done: () => void) => void) {}

  enqueue(request: T): void {
    this.pending.push(request);
    this.showNext();
  }

  get isShowing(): boolean {
    return this.showing;
  }

  private showNext(): void {
    if (this.showing) return;
    const request = this.pending.shift();
    if (request === undefined) return;
    this.showing = true;
    let finished = false;
    // A second `done` for the same dialog must not skip the one after it.
    this.present(request, () => {
      if (finished) return;
      finished = true;
      this.showing = false;
      this.showNext();
    });
  }
}
